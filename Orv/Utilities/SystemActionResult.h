// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Core/Commands/CommandID.h"
#include "Core/Launcher/TileTint.h"
#include "Core/Search/SearchResult.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace Orv {

/// One row of the system commands: a command of the desktop (sleep, lock,
/// empty the trash …) shown as a tinted tile, found by its title or one of
/// its keywords. Return runs the command. Plain value; main thread.
class SystemActionResult final : public SearchResult {
public:
    /// The row running `commandID`, shown as `displayTitle` over
    /// `displaySubtitle` with the symbol `systemImage` on a `tint` tile, also
    /// found by `keywords` (lower case).
    SystemActionResult(CommandID commandID, QString displayTitle,
                       std::optional<QString> displaySubtitle, QString systemImage, TileTint tint,
                       QStringList keywords);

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

    /// Whether `query` finds the row: the title matches it well (equal,
    /// prefix, word prefix) or a keyword matches it; the subtitle plays no
    /// part.
    bool matches(const SearchQuery& query) const;

    /// "SystemActionResult".
    QString typeName() const override;
    /// "orv.system.row." followed by the command id.
    QString id() const override;
    /// `displayTitle`.
    QString title() const override;
    /// `displaySubtitle`.
    std::optional<QString> subtitle() const override;
    /// `systemImage` on a `tint` tile.
    ResultIcon icon() const override;
    /// The command, with no argument.
    CommandInvocation primaryInvocation() const override;
    /// "orv.system." followed by the command id (so "orv.system.orv.system.sleep").
    QString usageKey() const override;
    /// The matcher's score of the title, then of the keywords followed by the
    /// subtitle (keywords count only when the title does not match).
    double score(const SearchQuery& query) const override;

private:
    CommandID m_commandID;
    QString m_displayTitle;
    std::optional<QString> m_displaySubtitle;
    QString m_systemImage;
    TileTint m_tint;
    QStringList m_keywords;
};

} // namespace Orv
