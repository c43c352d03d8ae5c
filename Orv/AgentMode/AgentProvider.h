// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "AgentMode/Results/AgentResultBuilders.h"
#include "AgentMode/Tabs/ConversationTab.h"
#include "Agents/Agent.h"
#include "Agents/AgentRunner.h"
#include "Core/Launcher/LauncherMode.h"
#include "Core/Search/SearchModel.h"
#include "Core/Search/SearchProvider.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUuid>

#include <memory>
#include <optional>

namespace Orv {

class Clock;
class SessionIndex;
class SessionSummaryCache;

/// The search provider of the agent feature ("orv.agents", priority 60): one
/// launcher mode per agent, the Agents list and the History of stored
/// conversations, and the state of the agent mode in use (its conversation
/// tabs, the one runner, whether it shows the conversation or its history,
/// the paging of the history lists).
///
/// Agents keep the order they were given in, and so do their modes; an agent
/// whose id repeats an earlier one takes that one's place. Where several
/// agents answer a lookup, the first in that order wins.
///
/// Observed state notifies through its signals. `pendingOpenSessionUUID`,
/// `activeTabID`, `historyVisibleCount` and `historyNeedle` notify only a
/// change; `tabs`, `runner` and `searchModel` notify every write;
/// `viewState` notifies a change and, changed or not, sets the search
/// model's list navigation.
///
/// The search model is held weakly and handed over once the panel exists;
/// until then nothing here re-runs a search or sets list navigation.
/// Registered as a shared provider; the session index and the clock must
/// outlive it. Main thread only.
class AgentProvider final : public QObject, public SearchProvider {
    Q_OBJECT
    /// See `viewState()`.
    Q_PROPERTY(ViewState viewState READ viewState WRITE setViewState NOTIFY viewStateChanged)
    /// See `activeTabID()`; the null id for none.
    Q_PROPERTY(QUuid activeTabID READ activeTabIDOrNull NOTIFY activeTabIDChanged)
    /// See `historyVisibleCount()`.
    Q_PROPERTY(
        int historyVisibleCount READ historyVisibleCountInt NOTIFY historyVisibleCountChanged)

public:
    /// What an agent mode shows.
    enum class ViewState {
        /// The active tab's conversation.
        Timeline,
        /// The mode's agent's stored conversations.
        History,
    };
    Q_ENUM(ViewState)

    /// How many conversations a history page adds.
    static constexpr qsizetype historyPageSize = 20;

    /// Offers `agents` (in this order) over the application's one
    /// `sessionIndex`: two stores on one file would overwrite each other.
    /// `clock` dates the history rows and the conversations.
    AgentProvider(const QList<Agent>& agents, SessionIndex& sessionIndex, Clock& clock,
                  QObject* parent = nullptr);
    ~AgentProvider() override;

    /// "orv.agents".
    QString id() const override;
    /// 60.
    int priority() const override;
    /// At the root, the agent entries; in an agent mode its conversation (or
    /// its history); in the Agents and History modes their lists; in any
    /// other mode the root's rows. Reads transcripts off the main thread.
    QCoro::Task<SearchResultList> search(SearchQuery query) override;

    /// The agents, in the order given (repeated ids merged).
    QList<Agent> agents() const;
    /// The agents with their modes, in the order given.
    const QList<OfferedAgent>& offeredAgents() const { return m_agents; }
    /// The agent whose mode is `modeID` (the agent's id); null for any other
    /// mode. Stable for the provider's life.
    const Agent* agentForMode(const QString& modeID) const;
    /// The mode of the agent `agentID`; null when there is none. Stable for
    /// the provider's life.
    const LauncherMode* modeForAgent(const QString& agentID) const;
    /// Whether `modeID` is an agent's mode.
    bool isAgentMode(const QString& modeID) const { return agentForMode(modeID) != nullptr; }
    /// The first agent whose `claudeAgentName` is `name`; none for none.
    std::optional<Agent> agent(const QString& claudeAgentName) const;
    /// The agents in the Agents list's order (`sortedAgents`).
    QList<Agent> sortedAgents() const;
    /// The Agents mode, "orv.agents.list".
    const LauncherMode& agentsListMode() const { return m_agentsListMode; }
    /// The History mode, "orv.agents.history".
    const LauncherMode& agentsHistoryMode() const { return m_agentsHistoryMode; }
    /// The application's session index.
    SessionIndex& sessionIndex() const { return m_sessionIndex; }
    /// The clock of the agent feature.
    Clock& clock() const { return m_clock; }

    /// A stored conversation to open at the next entry into its agent's
    /// mode; none most of the time.
    const std::optional<QUuid>& pendingOpenSessionUUID() const { return m_pendingOpenSessionUUID; }
    /// See `pendingOpenSessionUUID()`.
    void setPendingOpenSessionUUID(std::optional<QUuid> uuid);

    /// The launcher's model; null until the shell hands it over, or once it
    /// is gone.
    SearchModel* searchModel() const { return m_searchModel.data(); }
    /// See `searchModel()`; notifies every write.
    void setSearchModel(SearchModel* model);

    /// The tabs of the agent mode in use, left to right.
    const QList<ConversationTab*>& tabs() const { return m_tabs; }
    /// Replaces the tabs and notifies, even when equal. Takes over the new
    /// tabs; tabs no longer listed are deleted on a later turn, so whatever
    /// still holds one in this turn finishes first.
    void setTabs(QList<ConversationTab*> tabs);

    /// The id of the tab shown and talked to; none for none.
    const std::optional<QUuid>& activeTabID() const { return m_activeTabID; }
    /// See `activeTabID()`.
    void setActiveTabID(std::optional<QUuid> id);
    /// The tab of `activeTabID()`; null when it names none of `tabs()`.
    ConversationTab* activeTab() const;

    /// What an agent mode shows; `Timeline` at first.
    ViewState viewState() const { return m_viewState; }
    /// See `viewState()`; also sets list navigation when the value is equal.
    void setViewState(ViewState state);

    /// The one runner, for the active tab's conversation; null for none.
    AgentRunner* runner() const { return m_runner.get(); }
    /// Replaces the runner (destroying the old one, which its owner stopped
    /// first) and notifies, even when both are null.
    void setRunner(std::unique_ptr<AgentRunner> runner);

    /// How many conversations the history lists show; 20 at first.
    qsizetype historyVisibleCount() const { return m_historyVisibleCount; }
    /// See `historyVisibleCount()`.
    void setHistoryVisibleCount(qsizetype count);
    /// The filter text the history lists were last built with; none before.
    const std::optional<QString>& historyNeedle() const { return m_historyNeedle; }
    /// See `historyNeedle()`.
    void setHistoryNeedle(std::optional<QString> needle);

    /// Sets the search model's list navigation to whether the history is
    /// shown; nothing without a search model.
    void syncListNavigation();

    /// Shows one more page of history and searches again.
    void loadMoreHistory();

    /// The root rows for `query` (`rootAgentResults`).
    SearchResultList rootResults(const SearchQuery& query) const;
    /// The Agents list for `query` (`agentListResults`), counting every
    /// indexed conversation.
    SearchResultList agentListResults(const SearchQuery& query) const;
    /// The history of `agent` (its conversations by the index's agent id),
    /// filtered by `query`.
    QCoro::Task<SearchResultList> agentHistoryResults(SearchQuery query, Agent agent);
    /// The history of every indexed conversation (matched to agents by
    /// their tool name), filtered by `query`.
    QCoro::Task<SearchResultList> allAgentsHistoryResults(SearchQuery query);

Q_SIGNALS:
    /// `pendingOpenSessionUUID` changed.
    void pendingOpenSessionUUIDChanged();
    /// `searchModel` was written.
    void searchModelChanged();
    /// `tabs` was written.
    void tabsChanged();
    /// `activeTabID` changed.
    void activeTabIDChanged();
    /// `viewState` changed.
    void viewStateChanged();
    /// `runner` was written.
    void runnerChanged();
    /// `historyVisibleCount` changed.
    void historyVisibleCountChanged();
    /// `historyNeedle` changed.
    void historyNeedleChanged();

private:
    QUuid activeTabIDOrNull() const { return m_activeTabID.value_or(QUuid()); }
    int historyVisibleCountInt() const { return int(m_historyVisibleCount); }

    /// A new filter text shows the first page again.
    void resetPageFor(const QString& needle);
    /// Reads the summaries of the conversations `ids` (held with `agents`,
    /// one each) off the main thread and builds the history rows; none when
    /// the launcher's folder is refused.
    QCoro::Task<SearchResultList> historyFor(QList<QUuid> ids, QList<std::optional<Agent>> agents,
                                             QString needle, bool showsAgentBadge);

    QList<OfferedAgent> m_agents;
    QHash<QString, qsizetype> m_agentIndexByID;
    const LauncherMode m_agentsListMode;
    const LauncherMode m_agentsHistoryMode;
    SessionIndex& m_sessionIndex;
    Clock& m_clock;
    // Shared with the reads still running when the provider goes.
    const std::shared_ptr<SessionSummaryCache> m_summaryCache;

    std::optional<QUuid> m_pendingOpenSessionUUID;
    QPointer<SearchModel> m_searchModel;
    QList<ConversationTab*> m_tabs;
    std::optional<QUuid> m_activeTabID;
    ViewState m_viewState = ViewState::Timeline;
    std::unique_ptr<AgentRunner> m_runner;
    qsizetype m_historyVisibleCount = historyPageSize;
    std::optional<QString> m_historyNeedle;
};

} // namespace Orv
