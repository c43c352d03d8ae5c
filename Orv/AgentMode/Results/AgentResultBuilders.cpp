// SPDX-License-Identifier: GPL-3.0-or-later
#include "AgentMode/Results/AgentResultBuilders.h"

#include "AgentMode/AgentTexts.h"
#include "AgentMode/Results/AgentListEntryResult.h"
#include "AgentMode/Results/AgentListItemResult.h"
#include "AgentMode/Results/SessionHistoryResult.h"
#include "Core/Matching/CodePointOrder.h"
#include "Core/Search/ModeKeywordMatch.h"

#include <algorithm>
#include <array>

namespace Orv {

using namespace Qt::StringLiterals;

namespace {

// Turns agents and stored conversations into ordered result rows. The three list builders filter
// by the needle, sort stably and then append their special row: the Agents entry, Recent
// Conversations or Load more. The helpers between them fill plain values, which ModeEntryResult
// and LoadMoreResult wrap as rows. The Agents list and the history compare the needle with
// lower-cased text without lowering the needle itself, so it must arrive in lower case.
bool precedesByName(const OfferedAgent& a, const OfferedAgent& b) {
    return precedesByCodePoint(a.agent.displayName, b.agent.displayName);
}

// The position in the array is the rank: "claude" gives 0, "codex" 1 and "grok" 2, while any other
// keyword finds end() and gets 3, which sorts it last. The match is exact, so "Claude" ranks 3
// too.
qsizetype listRank(const Agent& agent) {
    static constexpr std::array<QStringView, 3> preferredKeywords{u"claude", u"codex", u"grok"};
    const auto found =
        std::find(preferredKeywords.begin(), preferredKeywords.end(), agent.modeKeyword);
    return found - preferredKeywords.begin();
}

} // namespace

QList<OfferedAgent> sortedAgents(QList<OfferedAgent> agents) {
    std::stable_sort(agents.begin(), agents.end(),
                     [](const OfferedAgent& a, const OfferedAgent& b) {
                         const qsizetype rankA = listRank(a.agent);
                         const qsizetype rankB = listRank(b.agent);
                         // Names decide only within one rank: a "grok" agent named "Z" (rank 2)
                         // still comes before an unlisted one named "A" (rank 3).
                         return rankA != rankB ? rankA < rankB : precedesByName(a, b);
                     });
    return agents;
}

ModeEntry agentModeEntry(const Agent& agent, LauncherMode agentMode) {
    // One string serves as subtitle and as row hint, so the text that is matched and the text that
    // is shown cannot drift apart.
    const QString hint = agentRuntimeName(agent.runtime) + u" · Press Tab to enter "_s +
                         agent.displayName + u" mode"_s;
    return {
        .id = u"orv.agent.entry."_s + agent.id,
        .title = agent.displayName,
        .subtitle = hint,
        .icon = agent.icon,
        .mode = std::move(agentMode),
        .rendererKey = u"agentModeEntry"_s,
        .row = {.title = agent.displayName, .hint = hint},
    };
}

ModeEntry recentConversationsEntry(LauncherMode historyMode, qsizetype count) {
    // Zero is worded apart from the counted form; a count of 3 gives "3 chats across all agents".
    const QString subtitle = count == 0 ? u"No conversations yet"_s
                                        : countedNoun(count, u"chat") + u" across all agents"_s;
    return {
        .id = u"orv.agents.recent"_s,
        .title = u"Recent Conversations"_s,
        .subtitle = subtitle,
        .icon = ResultIcon::systemSymbol(u"clock.arrow.circlepath"_s),
        .mode = std::move(historyMode),
        .rendererKey = std::nullopt,
        .row = {.title = u"Recent Conversations"_s, .hint = subtitle},
        .actionTitle = u"Browse History"_s,
        .ranksByUsage = false,
    };
}

// With 120 remaining and pages of 50 the title says "Load 50 more" while the subtitle counts all
// 120; with 20 remaining both speak of 20.
LoadMore historyLoadMore(qsizetype remaining, qsizetype pageSize) {
    return {
        .id = u"orv.agent.history.loadMore"_s,
        .title = u"Load "_s + QString::number(std::min(remaining, pageSize)) + u" more"_s,
        .subtitle = countedNoun(remaining, u"older conversation"),
        .icon = ResultIcon::systemSymbol(u"chevron.down"_s),
        .invocation = {CommandID(u"orv.agent.loadMoreHistory"_s), std::nullopt},
        .actionTitle = u"Load more"_s,
        .rendererKey = std::nullopt,
        .row = {},
    };
}

SearchResultList rootAgentResults(const QList<OfferedAgent>& agents, const QString& needle,
                                  const LauncherMode& listMode) {
    QList<OfferedAgent> matching;
    for (const OfferedAgent& offered : agents) {
        if (matchesModeKeyword(needle, {offered.agent.modeKeyword}))
            matching.append(offered);
    }
    // By name alone: the keyword ranks of sortedAgents() play no part in the root rows.
    std::stable_sort(matching.begin(), matching.end(), precedesByName);
    SearchResultList results;
    for (const OfferedAgent& offered : std::as_const(matching))
        results.append(
            std::make_shared<ModeEntryResult>(agentModeEntry(offered.agent, offered.mode)));
    // Appended after the sort, so this row stays last whatever the agents are called.
    if (matchesModeKeyword(needle, {u"agents"_s}))
        results.append(std::make_shared<AgentListEntryResult>(listMode));
    return results;
}

SearchResultList agentListResults(const QList<OfferedAgent>& agents, const QString& needle,
                                  const LauncherMode& historyMode, qsizetype sessionCount) {
    SearchResultList results;
    for (const OfferedAgent& offered : sortedAgents(agents)) {
        // An empty needle lets every agent through; otherwise a hit in either the name or the
        // keyword is enough.
        if (!needle.isEmpty() && !offered.agent.displayName.toLower().contains(needle) &&
            !offered.agent.modeKeyword.toLower().contains(needle))
            continue;
        results.append(std::make_shared<AgentListItemResult>(offered.agent, offered.mode));
    }
    // Here the fixed phrase must contain the needle, not the reverse: "rec" and "hist" bring the
    // row up, "history of" does not.
    if (needle.isEmpty() || u"recent conversations"_s.contains(needle) ||
        u"history"_s.contains(needle))
        results.append(
            std::make_shared<ModeEntryResult>(recentConversationsEntry(historyMode, sessionCount)));
    return results;
}

SearchResultList historyResults(QList<HistoryItem> items, const QString& needle,
                                qsizetype visibleCount, qsizetype pageSize, bool showsAgentBadge,
                                const QDateTime& now) {
    // Filtering comes before the paging below, so the visible count and the remainder refer to
    // matching conversations only.
    if (!needle.isEmpty()) {
        items.removeIf([&](const HistoryItem& item) {
            return !item.summary.firstPrompt.toLower().contains(needle);
        });
    }
    std::stable_sort(items.begin(), items.end(), [](const HistoryItem& a, const HistoryItem& b) {
        return a.summary.lastEventAt > b.summary.lastEventAt;
    });
    // Clamped at both ends to keep at(index) in range: a visibleCount of -1 shows 0 items, and 50
    // with 12 items shows 12.
    const qsizetype shown = std::min(items.size(), std::max<qsizetype>(visibleCount, 0));
    SearchResultList results;
    for (qsizetype index = 0; index < shown; ++index) {
        const HistoryItem& item = items.at(index);
        // The index has already been used when an item is skipped, so 10 places with 2 agentless
        // items give 8 rows.
        if (item.agent)
            results.append(std::make_shared<SessionHistoryResult>(item.summary, *item.agent,
                                                                  showsAgentBadge, now));
    }
    // For 130 matches with 50 visible, 80 remain, and a page size of 50 gives "Load 50 more".
    if (const qsizetype remaining = items.size() - shown; remaining > 0)
        results.append(std::make_shared<LoadMoreResult>(historyLoadMore(remaining, pageSize)));
    return results;
}

} // namespace Orv
