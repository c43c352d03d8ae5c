// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Core/Matching/MatchText.h"
#include "Core/Search/SearchResult.h"

namespace Orv {

/// What every calendar, contacts and reminders row shares: a fixed id, title,
/// subtitle and icon,
/// scored by its title with its subtitle as the only keyword. The rows that
/// derive from it say what Return runs. Immutable; main thread.
class PersonalInfoRowResult : public SearchResult {
public:
    QString id() const override { return m_id; }
    QString title() const override { return m_title; }
    std::optional<QString> subtitle() const override { return m_subtitle; }
    ResultIcon icon() const override { return m_icon; }
    double score(const SearchQuery& query) const override;

protected:
    PersonalInfoRowResult(QString id, QString title, std::optional<QString> subtitle,
                          ResultIcon icon);

    /// `score`'s rule over the title and subtitle prepared at the first
    /// search that is not blank and kept: for a row kept from one keystroke
    /// to the next (`KeptRows`), which then prepares no text again.
    double keptTextsScore(const SearchQuery& query) const;

    /// An action of a row, with its symbol and shortcut.
    static ResultAction makeAction(QString id, QString title, QString symbol, Qt::Key key,
                                   Qt::KeyboardModifiers modifiers, CommandInvocation invocation,
                                   std::optional<QString> toast = std::nullopt);

private:
    QString m_id;
    QString m_title;
    std::optional<QString> m_subtitle;
    ResultIcon m_icon;
    /// `keptTextsScore`'s prepared title and subtitle; none before.
    mutable std::optional<MatchText> m_matchTitle;
    mutable QList<MatchText> m_matchKeywords;
};

} // namespace Orv
