// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "AgentMode/Results/AgentResultBuilders.h"
#include "AgentMode/Tabs/AgentModeChrome.h"
#include "AgentMode/Tabs/AgentRunnerHost.h"
#include "AgentMode/Tabs/ConversationTab.h"
#include "AgentMode/Tabs/ConversationTabs.h"
#include "Agents/Agent.h"
#include "Agents/Runners/AgentRunner.h"
#include "Core/Launcher/LauncherMode.h"
#include "Core/Search/SearchModel.h"
#include "Core/Search/SearchProvider.h"

#include <QFuture>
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
class ProcessReaper;
class SessionIndex;
class SessionSummaryCache;

/// The search provider of the agent feature ("orv.agents", priority 60): one
/// launcher mode per agent, the Agents list and the History of stored
/// conversations, and the state of the agent mode in use (its conversation
/// tabs, the one runner, whether it shows the conversation or its history,
/// the paging of the history lists). The tabs are owned by its
/// `ConversationTabs` and the runner by its `AgentRunnerHost`; the provider
/// forwards their signals and keeps their state readable here, where the
/// views and the commands observe it. What its modes add to the panel (the
/// prompt's caret, the arrows, the tab bar) is its `AgentModeChrome`.
///
/// Agents keep the order they were given in, and so do their modes; an agent
/// whose id repeats an earlier one takes that one's place. Where several
/// agents answer a lookup, the first in that order wins.
///
/// Observed state notifies through its signals. `pendingOpenSessionUUID`,
/// `activeTabID`, `historyVisibleCount` and `historyNeedle` notify only a
/// change; `tabs`, `runner` and `searchModel` notify every write;
/// `viewState` and `showsConversationTabs` notify a change.
///
/// The search model is held weakly and handed over once the panel exists;
/// until then nothing here re-runs a search or saves or restores a draft.
///
/// Entering an agent's mode opens one tab (a conversation asked for from
/// elsewhere, else the agent's latest stored one, else a new one) and starts
/// its runner; leaving it drops the tabs and the runner. The one runner
/// always serves the active tab's conversation, in the launcher's folder
/// (`WorkspaceCWD::launcherDefault()`). A runner is stopped, then destroyed;
/// a turn it leaves unanswered fails with "Stopped before the agent
/// answered". Stored transcripts are read on the main thread at mode entry
/// and when a conversation is opened.
///
/// Registered as a shared provider; the session index, the clock and the
/// process reaper must outlive it. Main thread only.
class AgentProvider final : public QObject, public SearchProvider {
    Q_OBJECT
    /// See `viewState()`.
    Q_PROPERTY(ViewState viewState READ viewState WRITE setViewState NOTIFY viewStateChanged)
    /// See `activeTabID()`; the null id for none.
    Q_PROPERTY(QUuid activeTabID READ activeTabIDOrNull NOTIFY activeTabIDChanged)
    /// See `historyVisibleCount()`.
    Q_PROPERTY(
        int historyVisibleCount READ historyVisibleCountInt NOTIFY historyVisibleCountChanged)
    /// See `showsConversationTabs()`.
    Q_PROPERTY(
        bool showsConversationTabs READ showsConversationTabs NOTIFY showsConversationTabsChanged)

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
    /// `clock` dates the history rows and the conversations. `reaper` takes
    /// the tools of the runners dropped while they run.
    AgentProvider(const QList<Agent>& agents, SessionIndex& sessionIndex, Clock& clock,
                  ProcessReaper& reaper, QObject* parent = nullptr);
    ~AgentProvider() override;

    /// "orv.agents".
    QString id() const override;
    /// 60.
    int priority() const override;
    /// At the root, the agent entries; in an agent mode its conversation (or
    /// its history); in the Agents and History modes their lists; in any
    /// other mode the root's rows. Reads transcripts off the main thread.
    QCoro::Task<SearchResultList> search(SearchQuery query) override;
    /// `enterAgentMode`; never suspends, so the mode's first search already
    /// sees the new tab.
    QCoro::Task<> didEnterMode(LauncherMode mode) override;
    /// `leaveAgentMode`; never suspends.
    QCoro::Task<> didExitMode(LauncherMode mode) override;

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

    /// The conversation tabs of the agent mode in use.
    ConversationTabs& conversationTabs() { return m_conversationTabs; }
    /// The tabs of the agent mode in use, left to right.
    const QList<ConversationTab*>& tabs() const { return m_conversationTabs.tabs(); }
    /// See `ConversationTabs::setTabs()`: the tabs become the provider's
    /// children.
    void setTabs(QList<ConversationTab*> tabs) { m_conversationTabs.setTabs(std::move(tabs)); }

    /// See `ConversationTabs::showsConversationTabs()`.
    bool showsConversationTabs() const { return m_conversationTabs.showsConversationTabs(); }

    /// The id of the tab shown and talked to; none for none.
    const std::optional<QUuid>& activeTabID() const { return m_conversationTabs.activeTabID(); }
    /// See `activeTabID()`.
    void setActiveTabID(std::optional<QUuid> id) {
        m_conversationTabs.setActiveTabID(std::move(id));
    }
    /// The tab of `activeTabID()`; null when it names none of `tabs()`.
    ConversationTab* activeTab() const { return m_conversationTabs.activeTab(); }

    /// What an agent mode shows; `Timeline` at first.
    ViewState viewState() const { return m_viewState; }
    /// See `viewState()`.
    void setViewState(ViewState state);

    /// What the agent modes add to the panel; registered for this
    /// provider's modes by `installAgentMode`.
    AgentModeChrome& chrome() { return m_chrome; }

    /// The host of the one runner, which serves the active tab.
    AgentRunnerHost& runnerHost() { return m_runnerHost; }
    /// The one runner, for the active tab's conversation; null for none.
    AgentRunner* runner() const { return m_runnerHost.runner(); }
    /// See `AgentRunnerHost::setRunner()`.
    void setRunner(std::unique_ptr<AgentRunner> runner) {
        m_runnerHost.setRunner(std::move(runner));
    }

    /// How many conversations the history lists show; 20 at first.
    qsizetype historyVisibleCount() const { return m_historyVisibleCount; }
    /// See `historyVisibleCount()`.
    void setHistoryVisibleCount(qsizetype count);
    /// The filter text the history lists were last built with; none before.
    const std::optional<QString>& historyNeedle() const { return m_historyNeedle; }
    /// See `historyNeedle()`.
    void setHistoryNeedle(std::optional<QString> needle);

    /// Starts a search when the search model is there.
    void scheduleSearch();

    /// Shows one more page of history and searches again.
    void loadMoreHistory();

    /// Summarises every indexed conversation on a worker, so that the first
    /// mode entry (which looks for the latest one on the main thread) and the
    /// first history list find the summaries known. Started by the
    /// constructor; the future ends when the summaries are read.
    QFuture<void> warmSummaryCache();

    /// Sessions, and the tab operations of `ConversationTabs` the views and
    /// commands reach here. Each operation that ends with a search schedules
    /// it on the search model.

    /// Entering `mode`: for an agent's mode, one tab on the pending
    /// conversation of that agent, else its latest stored one, else a new
    /// one; the runner started for it and its draft restored. Other modes
    /// change nothing. Starts no search.
    void enterAgentMode(const LauncherMode& mode);
    /// Leaving `mode`: for an agent's mode, the runner stopped and dropped,
    /// no tabs, the timeline view. Starts no search.
    void leaveAgentMode(const LauncherMode& mode);
    /// A tab on the stored conversation `uuid`: its index entry's agent (by
    /// tool name), its transcript as one completed run (none when it holds
    /// no event). Null when the index or the agents lack it.
    std::unique_ptr<ConversationTab> loadSessionTab(const QUuid& uuid) const;
    /// The stored conversation of `agent` whose last event is the latest
    /// (the first of equal ones, in the index's order); none for none.
    std::optional<QUuid> latestSessionUUID(const Agent& agent) const;
    /// A new conversation with `agent`; for the `claude` runtime, indexed
    /// (and the index saved) at once.
    std::unique_ptr<AgentSession> makeNewSession(const Agent& agent);
    /// See `ConversationTabs::newSession()`.
    Q_INVOKABLE void newSession() { m_conversationTabs.newSession(); }
    /// See `ConversationTabs::cycleTab()`.
    void cycleTab(int step) { m_conversationTabs.cycleTab(step); }
    /// See `ConversationTabs::selectTab()`.
    Q_INVOKABLE void selectTab(const QUuid& id) { m_conversationTabs.selectTab(id); }
    /// See `ConversationTabs::closeTab()`.
    Q_INVOKABLE void closeTab(const QUuid& id) { m_conversationTabs.closeTab(id); }
    /// Opens the stored conversation `uuid` in its agent's mode: at once
    /// when that mode is current, else at the entry into that mode.
    void openSession(const QUuid& uuid);
    /// Opens the stored conversation `uuid` in the current mode: in place of
    /// a blank active tab, else in a new tab at the end.
    void openSessionInTab(const QUuid& uuid);
    /// Deletes the stored conversation `uuid`: stops its tool here, closes
    /// the first tab holding it, deletes its index entry and, once no tool of
    /// it is left alive, its transcript; the history view stays when it was
    /// showing. While a tool of another owner (the chat viewer) still works
    /// on it, nothing changes but this runner, and the answer is
    /// `deleteRefusedText()` for the user; none once deleted.
    std::optional<QString> deleteSession(const QUuid& uuid);
    /// Why a conversation open in the chat viewer was not deleted.
    static QString deleteRefusedText();
    /// Switches between the conversation and its history (a fresh first
    /// page).
    Q_INVOKABLE void toggleHistory();

    /// Sends `prompt` in the active tab (`AgentRunnerHost::send()`).
    void sendPrompt(const QString& prompt);
    /// Switches the active tab's conversation to the model `modelID` of its
    /// runtime's catalogue and restarts the runner; an unknown id does
    /// nothing.
    void setModel(const QString& modelID);

    /// The text of the first user message of `events`; "" for none.
    static QString firstUserMessageText(const QList<AgentEvent>& events);

    /// The root rows for `query` (`rootAgentResults`).
    SearchResultList rootResults(const SearchQuery& query) const;
    /// The Agents list for `query` (`agentListResults`), counting the
    /// stored conversations.
    SearchResultList agentListResults(const SearchQuery& query) const;
    /// How many indexed conversations have a transcript in the launcher's
    /// folder, that is, how many the History of all agents can list.
    qsizetype storedConversationCount() const;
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
    /// `showsConversationTabs` changed.
    void showsConversationTabsChanged();

private:
    QUuid activeTabIDOrNull() const { return activeTabID().value_or(QUuid()); }
    int historyVisibleCountInt() const { return int(m_historyVisibleCount); }

    /// A new filter text shows the first page again.
    void resetPageFor(const QString& needle);
    /// Deletes the transcript of `uuid` in the launcher's folder now, or
    /// once the last tool of it that is still alive has ended.
    void deleteTranscriptOnceToolEnded(const QUuid& uuid);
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
    ProcessReaper& m_reaper;
    // Shared with the reads still running when the provider goes.
    const std::shared_ptr<SessionSummaryCache> m_summaryCache;

    std::optional<QUuid> m_pendingOpenSessionUUID;
    QPointer<SearchModel> m_searchModel;
    ViewState m_viewState = ViewState::Timeline;
    qsizetype m_historyVisibleCount = historyPageSize;
    std::optional<QString> m_historyNeedle;
    // Gone before the tabs, the provider's children, and their conversations.
    AgentRunnerHost m_runnerHost;
    ConversationTabs m_conversationTabs;
    // Follows the tabs' and the view state's signals.
    AgentModeChrome m_chrome;
};

} // namespace Orv
