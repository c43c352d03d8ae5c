// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Utilities/TileCommandResult.h"

#include <QStringList>

namespace Orv {

/// One Wi-Fi row: a command without argument on a tinted tile, selected by
/// its title or keywords. Immutable; main thread.
class NetworkActionResult final : public TileCommandResult {
public:
    /// A row running `commandID`, titled `displayTitle`.
    NetworkActionResult(CommandID commandID, QString displayTitle,
                        std::optional<QString> displaySubtitle, QString systemImage, TileTint tint,
                        QStringList keywords);

    /// The default row's "Network" badge.
    QVariant rowData() const override;
    /// The matcher's score against the title, with the keywords and then the
    /// subtitle as keywords.
    double score(const SearchQuery& query) const override;
};

/// Whether `row` is offered for `query` (lower case, trimmed): its title
/// matches strongly (equals, begins with, or has a word that begins with a
/// variant of the query) or one of its keywords does (the same, or contains a
/// variant of 3 characters or more). Pure; main thread.
bool matchesNetworkRow(const NetworkActionResult& row, const QString& query);

} // namespace Orv
