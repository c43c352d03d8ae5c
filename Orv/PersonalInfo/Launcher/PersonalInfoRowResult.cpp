// SPDX-License-Identifier: GPL-3.0-or-later
#include "PersonalInfo/Launcher/PersonalInfoRowResult.h"

namespace Orv {

// Holds a row's fixed texts and scores them against a query. score works from the plain texts each
// time, while keptTextsScore prepares them once and keeps them in mutable members, which stay
// right because the title and subtitle do not change after construction.
PersonalInfoRowResult::PersonalInfoRowResult(QString id, QString title,
                                             std::optional<QString> subtitle, ResultIcon icon)
    : m_id(std::move(id))
    , m_title(std::move(title))
    , m_subtitle(std::move(subtitle))
    , m_icon(std::move(icon)) {}

ResultAction PersonalInfoRowResult::makeAction(QString id, QString title, QString symbol,
                                               Qt::Key key, Qt::KeyboardModifiers modifiers,
                                               CommandInvocation invocation,
                                               std::optional<QString> toast) {
    ResultAction made;
    made.id = std::move(id);
    made.title = std::move(title);
    made.systemImage = std::move(symbol);
    made.shortcut = key;
    made.modifiers = modifiers;
    made.invocation = std::move(invocation);
    made.confirmationToast = std::move(toast);
    return made;
}

double PersonalInfoRowResult::score(const SearchQuery& query) const {
    return titleAndSubtitleScore(query);
}

double PersonalInfoRowResult::keptTextsScore(const SearchQuery& query) const {
    // A blank query returns before any text is prepared.
    if (query.matchQuery().isEmpty())
        return titleAndSubtitleScore(query);
    // m_matchTitle stands for both texts: the subtitle is appended in the same step, so it enters
    // the keywords just once.
    if (!m_matchTitle) {
        m_matchTitle = MatchText(m_title);
        if (m_subtitle)
            m_matchKeywords.append(MatchText(*m_subtitle));
    }
    return titleAndSubtitleScore(query, *m_matchTitle, m_matchKeywords);
}

} // namespace Orv
