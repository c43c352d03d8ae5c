// SPDX-License-Identifier: GPL-3.0-or-later
#include "AgentMode/Results/RecentConversationsResult.h"

#include "AgentMode/AgentTexts.h"

namespace Orv {

using namespace Qt::StringLiterals;

// Builds the list row that leads into the history mode from two values fixed at construction. The
// mode goes back to the launcher through mode(), and the count shapes the subtitle and nothing
// else in the row. Because the primary invocation is a no-op, it is mode() that gives the row its
// effect.
RecentConversationsResult::RecentConversationsResult(LauncherMode historyMode, qsizetype count)
    : m_mode(std::move(historyMode))
    , m_count(count) {}

QString RecentConversationsResult::typeName() const {
    return u"RecentConversationsResult"_s;
}

QString RecentConversationsResult::id() const {
    return u"orv.agents.recent"_s;
}

QString RecentConversationsResult::title() const {
    return u"Recent Conversations"_s;
}

std::optional<QString> RecentConversationsResult::subtitle() const {
    // Zero gets its own sentence instead of a counted one; a count of 3 reads "3 chats across all
    // agents".
    if (m_count == 0)
        return u"No conversations yet"_s;
    return countedNoun(m_count, u"chat") + u" across all agents"_s;
}

ResultIcon RecentConversationsResult::icon() const {
    return ResultIcon::systemSymbol(u"clock.arrow.circlepath"_s);
}

CommandInvocation RecentConversationsResult::primaryInvocation() const {
    return noopInvocation();
}

QString RecentConversationsResult::primaryActionTitle() const {
    return u"Browse History"_s;
}

std::optional<LauncherMode> RecentConversationsResult::mode() const {
    return m_mode;
}

bool RecentConversationsResult::ranksByUsage() const {
    return false;
}

} // namespace Orv
