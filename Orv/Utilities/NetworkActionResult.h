// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Core/Commands/CommandID.h"
#include "Core/Launcher/TileTint.h"
#include "Core/Search/SearchResult.h"

#include <QStringList>

namespace Orv {

/// One Wi-Fi row: a command without argument on a tinted tile, selected by
/// its title or keywords. Immutable; main thread.
class NetworkActionResult final : public SearchResult {
public:
    /// A row running `commandID`, titled `displayTitle`.
    NetworkActionResult(CommandID commandID, QString displayTitle,
                        std::optional<QString> displaySubtitle, QString systemImage, TileTint tint,
                        QStringList keywords);

    /// The command Return runs.
    const CommandID& commandID() const { return m_commandID; }
    /// Words that also select the row.
    const QStringList& keywords() const { return m_keywords; }

    QString typeName() const override;
    /// "orv.network.row." and the command id.
    QString id() const override;
    QString title() const override;
    std::optional<QString> subtitle() const override;
    /// The symbol on its tinted tile.
    ResultIcon icon() const override;
    /// The command, without argument.
    CommandInvocation primaryInvocation() const override;
    /// "orv.network." and the command id (which holds "orv.network." itself).
    QString usageKey() const override;
    /// The matcher's score against the title, with the keywords and then the
    /// subtitle as keywords.
    double score(const SearchQuery& query) const override;

private:
    CommandID m_commandID;
    QString m_displayTitle;
    std::optional<QString> m_displaySubtitle;
    QString m_systemImage;
    TileTint m_tint;
    QStringList m_keywords;
};

/// Whether `row` is offered for `query` (lower case, trimmed): its title
/// matches strongly (equals, begins with, or has a word that begins with a
/// variant of the query) or one of its keywords does (the same, or contains a
/// variant of 3 characters or more). Pure; main thread.
bool matchesNetworkRow(const NetworkActionResult& row, const QString& query);

} // namespace Orv
