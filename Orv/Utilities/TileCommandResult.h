// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Core/Commands/CommandID.h"
#include "Core/Launcher/TileTint.h"
#include "Core/Search/SearchResult.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace Orv {

/// A row that runs one command without argument, shown as a symbol on a
/// tinted tile and also found by keywords: what the system and network rows
/// share. Each kind names its id and usage prefixes and scores itself.
/// Plain value; main thread.
class TileCommandResult : public SearchResult {
public:
    /// The command the row runs.
    const CommandID& commandID() const { return m_commandID; }
    /// The row's title.
    const QString& displayTitle() const { return m_displayTitle; }
    /// The row's second line.
    const std::optional<QString>& displaySubtitle() const { return m_displaySubtitle; }
    /// The symbol on the row's tile.
    const QString& systemImage() const { return m_systemImage; }
    /// The colour of the row's tile.
    TileTint tint() const { return m_tint; }
    /// Further words the row is found by, lower case.
    const QStringList& keywords() const { return m_keywords; }

    /// The id prefix followed by the command id.
    QString id() const override;
    /// `displayTitle`.
    QString title() const override;
    /// `displaySubtitle`.
    std::optional<QString> subtitle() const override;
    /// `systemImage` on a `tint` tile.
    ResultIcon icon() const override;
    /// The command, with no argument.
    CommandInvocation primaryInvocation() const override;
    /// The usage prefix followed by the command id.
    QString usageKey() const override;

    /// Whether `query` finds the row: the title matches it strongly (equal,
    /// prefix, word prefix) or a keyword does; the subtitle plays no part.
    bool matchesTitleOrKeywords(const SearchQuery& query) const;
    /// The matcher's score of the title, with the keywords followed by the
    /// subtitle as the keywords: the subtitle ranks, never selects.
    double titleKeywordsAndSubtitleScore(const SearchQuery& query) const;

protected:
    /// A row whose id is `idPrefix` and whose usage key is `usagePrefix`, each
    /// followed by `commandID`.
    TileCommandResult(QString idPrefix, QString usagePrefix, CommandID commandID,
                      QString displayTitle, std::optional<QString> displaySubtitle,
                      QString systemImage, TileTint tint, QStringList keywords);

private:
    QString m_idPrefix;
    QString m_usagePrefix;
    CommandID m_commandID;
    QString m_displayTitle;
    std::optional<QString> m_displaySubtitle;
    QString m_systemImage;
    TileTint m_tint;
    QStringList m_keywords;
};

} // namespace Orv
