// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Utilities/TileCommandResult.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace Orv {

/// One row of the system commands: a command of the desktop (sleep, lock,
/// empty the trash …) shown as a tinted tile, found by its title or one of
/// its keywords. Return runs the command. Plain value; main thread.
class SystemActionResult final : public TileCommandResult {
public:
    /// The row running `commandID`, shown as `displayTitle` over
    /// `displaySubtitle` with the symbol `systemImage` on a `tint` tile, also
    /// found by `keywords` (lower case).
    SystemActionResult(CommandID commandID, QString displayTitle,
                       std::optional<QString> displaySubtitle, QString systemImage, TileTint tint,
                       QStringList keywords);

    /// Whether `query` finds the row: the title matches it well (equal,
    /// prefix, word prefix) or a keyword matches it; the subtitle plays no
    /// part.
    bool matches(const SearchQuery& query) const;

    /// The default row's "System" badge.
    QVariant rowData() const override;
    /// The matcher's score of the title, then of the keywords followed by the
    /// subtitle (keywords count only when the title does not match).
    double score(const SearchQuery& query) const override;
};

} // namespace Orv
