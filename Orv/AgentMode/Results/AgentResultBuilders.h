// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Agents/Agent.h"
#include "Agents/Sessions/JSONLSessionReader.h"
#include "Core/Launcher/LauncherMode.h"
#include "Core/Search/LoadMoreResult.h"
#include "Core/Search/ModeEntryResult.h"
#include "Core/Search/SearchResult.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

// The rows the agent provider answers with, built from plain values: the
// provider gathers the agents, the index and the stored summaries, these
// decide what shows and in which order. `needle` is always a filter text
// (`agentFilterText`). Pure; main thread (the rows are).

namespace Orv {

/// An agent with its launcher mode, in the provider's order.
struct OfferedAgent {
    /// The agent.
    Agent agent;
    /// Its mode.
    LauncherMode mode;
};

/// One stored conversation of a history list: its summary and the agent it
/// was held with, none when no agent of the provider matches it any more.
struct HistoryItem {
    /// The conversation.
    JSONLSessionReader::SessionSummary summary;
    /// Its agent.
    std::optional<Agent> agent;
};

/// The order of the Agents list: the agents of the keywords "claude",
/// "codex" and "grok" (exactly so) in that order, then every other agent;
/// within each rank by display name in code-point order. Stable.
QList<OfferedAgent> sortedAgents(QList<OfferedAgent> agents);

/// The root row of `agent`, entering `agentMode`: titled with the agent's
/// name and matched by "RUNTIME · Press Tab to enter NAME mode", which the
/// kit's row under "agentModeEntry" shows below the name; Return runs
/// nothing ("orv.noop").
ModeEntry agentModeEntry(const Agent& agent, LauncherMode agentMode);

/// The Agents list's way into the History mode: "Recent Conversations" over
/// "No conversations yet", or "N chats across all agents" for the `count`
/// conversations of the session index, entering `historyMode` ("Browse
/// History"); a default row that the usage boost leaves in its place.
ModeEntry recentConversationsEntry(LauncherMode historyMode, qsizetype count);

/// The last row of a history list that leaves `remaining` conversations out:
/// "Load N more" (N the smaller of `remaining` and `pageSize`) over "N older
/// conversations", running "orv.agent.loadMoreHistory"; a default row.
LoadMore historyLoadMore(qsizetype remaining, qsizetype pageSize);

/// The root rows for `needle`: one `agentModeEntry` per agent whose keyword
/// `needle` matches (`matchesModeKeyword`), by display name (stable,
/// code-point order), then the "Agents" row entering `listMode` when it
/// matches "agents"; nothing for an empty `needle`.
SearchResultList rootAgentResults(const QList<OfferedAgent>& agents, const QString& needle,
                                  const LauncherMode& listMode);

/// The Agents list for `needle`: the `sortedAgents` whose name or keyword
/// (lower-cased) contains it, then the `recentConversationsEntry` of
/// `historyMode` and `sessionCount`, when `needle` is empty or "recent
/// conversations" or "history" contains it.
SearchResultList agentListResults(const QList<OfferedAgent>& agents, const QString& needle,
                                  const LauncherMode& historyMode, qsizetype sessionCount);

/// A history list: the items whose first prompt (lower-cased) contains
/// `needle`, newest last event first (stable), the first `visibleCount` as
/// rows, then "Load N more" when some are left. An item without an agent
/// gives no row but keeps its place in the page and in the count.
SearchResultList historyResults(QList<HistoryItem> items, const QString& needle,
                                qsizetype visibleCount, qsizetype pageSize, bool showsAgentBadge,
                                const QDateTime& now);

} // namespace Orv
