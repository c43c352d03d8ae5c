// SPDX-License-Identifier: GPL-3.0-or-later
#include "AgentMode/AgentProvider.h"

#include "AgentMode/AgentModes.h"
#include "AgentMode/AgentTexts.h"
#include "AgentMode/History/SessionSummaryCache.h"
#include "AgentMode/Results/ActiveSessionResult.h"
#include "Agents/Sessions/JSONLSessionReader.h"
#include "Agents/Sessions/SessionIndex.h"
#include "Agents/Setup/AgentModelCatalog.h"
#include "Agents/WorkspaceCWD.h"
#include "Core/Async/Clock.h"
#include "Core/Observable/AssignIfChanged.h"
#include "Core/Process/ProcessReaper.h"
#include "Core/Search/SearchModel.h"

#include <QCoro/QCoroFuture>
#include <QFileInfo>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <utility>

namespace Orv {

using namespace Qt::StringLiterals;

// Answers the launcher's searches for agents and holds the state of the agent mode in use. A
// search is routed by the query's mode to the root rows, the live conversation, the Agents list or
// a history. Entering an agent's mode turns an index entry and its transcript into a tab, or
// starts a new conversation, and hands the tab to the tab list. Actions such as toggling the
// history or switching the model change that state first and then schedule a search, which
// rebuilds the rows from it. Transcript summaries go through one cache shared with the workers.
AgentProvider::AgentProvider(const QList<Agent>& agents, SessionIndex& sessionIndex, Clock& clock,
                             ProcessReaper& reaper, QObject* parent)
    : QObject(parent)
    , m_agentsListMode(agentsListLauncherMode())
    , m_agentsHistoryMode(agentsHistoryLauncherMode())
    , m_sessionIndex(sessionIndex)
    , m_clock(clock)
    , m_reaper(reaper)
    , m_summaryCache(std::make_shared<SessionSummaryCache>())
    , m_runnerHost(reaper, clock)
    , m_conversationTabs(*this, m_runnerHost)
    , m_chrome(*this) {
    for (const Agent& agent : agents) {
        OfferedAgent offered{agent, agentLauncherMode(agent)};
        // Given ids A, B, A, the third agent overwrites slot 0 and the hash stays A to 0, B to 1,
        // so the stored indexes remain right.
        if (const auto known = m_agentIndexByID.constFind(agent.id);
            known != m_agentIndexByID.cend()) {
            m_agents[*known] = std::move(offered);
        } else {
            m_agentIndexByID.insert(agent.id, m_agents.size());
            m_agents.append(std::move(offered));
        }
    }
    // The returned future is dropped on purpose: the read goes on by itself and its result lands
    // in the cache.
    warmSummaryCache();
    connect(&m_conversationTabs, &ConversationTabs::tabsChanged, this, &AgentProvider::tabsChanged);
    connect(&m_conversationTabs, &ConversationTabs::activeTabIDChanged, this,
            &AgentProvider::activeTabIDChanged);
    connect(&m_conversationTabs, &ConversationTabs::showsConversationTabsChanged, this,
            &AgentProvider::showsConversationTabsChanged);
    connect(&m_runnerHost, &AgentRunnerHost::runnerChanged, this, &AgentProvider::runnerChanged);
}

QFuture<void> AgentProvider::warmSummaryCache() {
    QList<QUuid> ids;
    // The ids are gathered here, on the calling thread, so the worker never touches the session
    // index.
    for (const SessionIndex::Session& session : m_sessionIndex.allSessions())
        ids.append(session.id);
    const std::optional<WorkspaceCWD> cwd = WorkspaceCWD::launcherDefault();
    if (ids.isEmpty() || !cwd)
        return QtFuture::makeReadyFuture();
    // The worker captures the cache, the ids and the folder by value and not the provider, so it
    // can finish after the provider is gone.
    return QtConcurrent::run(
        [cache = m_summaryCache, ids, cwd = *cwd] { cache->summaries(ids, cwd); });
}

AgentProvider::~AgentProvider() = default;

QString AgentProvider::id() const {
    return agentProviderID.toString();
}

int AgentProvider::priority() const {
    return 60;
}

// The query is taken by value because the coroutine may suspend while a history is read, and a
// reference could dangle by then. Agent modes are tested before the two list modes, and a mode
// that matches none of them gets the root rows.
QCoro::Task<SearchResultList> AgentProvider::search(SearchQuery query) {
    const std::optional<LauncherMode>& mode = query.mode();
    if (!mode)
        co_return rootResults(query);
    if (const Agent* agent = agentForMode(mode->id)) {
        if (m_viewState == ViewState::History) {
            QCoro::Task<SearchResultList> building = agentHistoryResults(query, *agent);
            co_return co_await building;
        }
        // The typed text is not used here: in the timeline it is the prompt, not a filter. Without
        // an active tab the answer is an empty list.
        if (ConversationTab* tab = activeTab())
            co_return SearchResultList{std::make_shared<ActiveSessionResult>(*tab->session())};
        co_return {};
    }
    if (mode->id == m_agentsListMode.id)
        co_return agentListResults(query);
    if (mode->id == m_agentsHistoryMode.id) {
        QCoro::Task<SearchResultList> building = allAgentsHistoryResults(query);
        co_return co_await building;
    }
    co_return rootResults(query);
}

QList<Agent> AgentProvider::agents() const {
    QList<Agent> agents;
    agents.reserve(m_agents.size());
    for (const OfferedAgent& offered : m_agents)
        agents.append(offered.agent);
    return agents;
}

// One hash serves both lookups, since an agent's mode has the agent's id. The pointer stays valid
// because m_agents is filled in the constructor and not changed afterwards.
const Agent* AgentProvider::agentForMode(const QString& modeID) const {
    const auto found = m_agentIndexByID.constFind(modeID);
    return found == m_agentIndexByID.cend() ? nullptr : &m_agents.at(*found).agent;
}

const LauncherMode* AgentProvider::modeForAgent(const QString& agentID) const {
    const auto found = m_agentIndexByID.constFind(agentID);
    return found == m_agentIndexByID.cend() ? nullptr : &m_agents.at(*found).mode;
}

std::optional<Agent> AgentProvider::agent(const QString& claudeAgentName) const {
    for (const OfferedAgent& offered : m_agents) {
        if (offered.agent.claudeAgentName == claudeAgentName)
            return offered.agent;
    }
    return std::nullopt;
}

QList<Agent> AgentProvider::sortedAgents() const {
    QList<Agent> agents;
    // The qualification is needed: inside the class the plain name would find this member instead
    // of the free function.
    for (const OfferedAgent& offered : Orv::sortedAgents(m_agents))
        agents.append(offered.agent);
    return agents;
}

void AgentProvider::setPendingOpenSessionUUID(std::optional<QUuid> uuid) {
    assignIfChanged(this, m_pendingOpenSessionUUID, std::move(uuid),
                    &AgentProvider::pendingOpenSessionUUIDChanged);
}

void AgentProvider::setSearchModel(SearchModel* model) {
    m_searchModel = model;
    // The tabs follow the new model before the signal goes out, so its observers find them already
    // switched. Whether the tab bar shows is looked at again last, with the new model in place.
    m_conversationTabs.followModeOf(model);
    Q_EMIT searchModelChanged();
    m_conversationTabs.noteConversationTabsShown();
}

void AgentProvider::setViewState(ViewState state) {
    assignIfChanged(this, m_viewState, state, &AgentProvider::viewStateChanged);
}

void AgentProvider::setHistoryVisibleCount(qsizetype count) {
    assignIfChanged(this, m_historyVisibleCount, count, &AgentProvider::historyVisibleCountChanged);
}

void AgentProvider::setHistoryNeedle(std::optional<QString> needle) {
    assignIfChanged(this, m_historyNeedle, std::move(needle), &AgentProvider::historyNeedleChanged);
}

void AgentProvider::loadMoreHistory() {
    // The count grows from 20 to 40, then 60. The search that follows keeps it as long as the
    // filter text is the same; a changed text puts it back to 20 in resetPageFor.
    setHistoryVisibleCount(m_historyVisibleCount + historyPageSize);
    scheduleSearch();
}

void AgentProvider::scheduleSearch() {
    // The pointer is weak and reads null before the panel exists and after it is gone.
    if (m_searchModel)
        m_searchModel->scheduleSearch();
}

QCoro::Task<> AgentProvider::didEnterMode(LauncherMode mode) {
    // QCoro tasks start running when called, and nothing here awaits, so the mode is fully entered
    // by the time the caller gets the task.
    enterAgentMode(mode);
    co_return;
}

QCoro::Task<> AgentProvider::didExitMode(LauncherMode mode) {
    leaveAgentMode(mode);
    co_return;
}

// Tries three sources in turn for the one tab: the pending conversation, the latest stored one, a
// new one. A source that yields no tab falls through to the next, so entry always ends with a
// conversation.
void AgentProvider::enterAgentMode(const LauncherMode& mode) {
    const Agent* found = agentForMode(mode.id);
    if (!found)
        return;
    const Agent agent = *found;
    setViewState(ViewState::Timeline);
    // The old runner stops before the tabs are replaced, because it serves the conversation of one
    // of them.
    m_runnerHost.stop();

    std::unique_ptr<ConversationTab> tab;
    if (m_pendingOpenSessionUUID) {
        tab = loadSessionTab(*m_pendingOpenSessionUUID);
        // The pending conversation may belong to another agent than the one entered. Its tab is
        // then dropped and this agent's latest conversation is tried instead.
        if (tab && tab->session()->agent().id != agent.id)
            tab.reset();
    }
    // The request is used up by this entry whether or not it could be met, so it cannot surface at
    // a later one.
    setPendingOpenSessionUUID(std::nullopt);
    if (!tab) {
        if (const std::optional<QUuid> latest = latestSessionUUID(agent))
            tab = loadSessionTab(*latest);
    }
    if (!tab)
        tab = std::make_unique<ConversationTab>(makeNewSession(agent));

    m_conversationTabs.openOnly(std::move(tab));
}

// The runner goes before the tabs it serves. The view returns to the timeline, so a history left
// open does not carry over.
void AgentProvider::leaveAgentMode(const LauncherMode& mode) {
    if (!agentForMode(mode.id))
        return;
    m_runnerHost.stop();
    m_conversationTabs.closeAll();
    setViewState(ViewState::Timeline);
}

// An index entry names its agent by tool name, so the owner is looked up that way and not by id.
// An entry without a readable transcript still gives a tab, with no run in it.
std::unique_ptr<ConversationTab> AgentProvider::loadSessionTab(const QUuid& uuid) const {
    const SessionIndex::Entries& entries = m_sessionIndex.entries();
    const auto entry = entries.constFind(SessionIndex::sessionKey(uuid));
    if (entry == entries.cend())
        return nullptr;
    const std::optional<Agent> owner = agent(entry->claudeAgentName);
    if (!owner)
        return nullptr;
    auto session = std::make_unique<AgentSession>(*owner, uuid, entry->startedAt, m_clock);
    const std::optional<WorkspaceCWD> cwd = WorkspaceCWD::launcherDefault();
    QList<AgentEvent> events =
        cwd ? JSONLSessionReader::loadSessionEvents(uuid, *cwd, m_clock.now())
            : QList<AgentEvent>();
    // Noted before the events are moved into the run, since the list must not be consulted after
    // that.
    const bool stored = !events.isEmpty();
    if (stored) {
        // The whole stored conversation becomes one completed turn.
        auto run = std::make_unique<AgentRun>(firstUserMessageText(events), entry->startedAt);
        run->setEvents(std::move(events));
        run->setStatus(AgentRunStatus::completed());
        session->appendRun(std::move(run));
    }
    auto tab = std::make_unique<ConversationTab>(std::move(session));
    // Set only when events were read: a conversation that has an index entry but no stored events
    // keeps the tab as constructed.
    if (stored)
        tab->markToolHoldsConversation();
    return tab;
}

// Picks by the last event, not by the start, so an old conversation continued today beats one
// begun yesterday. Indexed conversations without a summary do not compete.
std::optional<QUuid> AgentProvider::latestSessionUUID(const Agent& agent) const {
    const std::optional<WorkspaceCWD> cwd = WorkspaceCWD::launcherDefault();
    if (!cwd)
        return std::nullopt;
    QList<QUuid> ids;
    for (const SessionIndex::Session& session : m_sessionIndex.sessions(agent.id))
        ids.append(session.id);
    if (ids.isEmpty())
        return std::nullopt;
    // Read here, on the hot key's path, through the cache the history lists
    // fill: its answers equal fresh reads, and a known file costs one stat.
    const QList<JSONLSessionReader::SessionSummary> summaries =
        m_summaryCache->summaries(ids, *cwd);
    const JSONLSessionReader::SessionSummary* latest = nullptr;
    for (const JSONLSessionReader::SessionSummary& summary : summaries) {
        // The strict comparison keeps the first of equals: for last events at 10:00, 12:00 and
        // 12:00 the second conversation is chosen.
        if (!latest || summary.lastEventAt > latest->lastEventAt)
            latest = &summary;
    }
    return latest ? std::optional(latest->id) : std::nullopt;
}

std::unique_ptr<AgentSession> AgentProvider::makeNewSession(const Agent& agent) {
    auto session = std::make_unique<AgentSession>(agent, m_clock);
    // Only `claude` conversations can be found again: the other tools keep
    // no transcript Orv reads.
    if (agent.runtime == Agent::Runtime::Claude) {
        // The agent id lets sessions(agent.id) list this conversation, and the tool name lets
        // loadSessionTab find its agent again; both are needed to reopen it.
        m_sessionIndex.setEntry(
            SessionIndex::sessionKey(session->claudeSessionUUID()),
            SessionIndexEntry{agent.id, agent.claudeAgentName, agent.displayName, m_clock.now()});
        m_sessionIndex.save();
    }
    return session;
}

// Does nothing when the index lacks the conversation or no offered agent has its tool name.
// Otherwise it either opens a tab in the current mode or leaves the id for enterAgentMode to pick
// up.
void AgentProvider::openSession(const QUuid& uuid) {
    const SessionIndex::Entries& entries = m_sessionIndex.entries();
    const auto entry = entries.constFind(SessionIndex::sessionKey(uuid));
    if (entry == entries.cend())
        return;
    const std::optional<Agent> owner = agent(entry->claudeAgentName);
    if (!owner)
        return;
    const LauncherMode* found = modeForAgent(owner->id);
    if (!found)
        return;
    const LauncherMode mode = *found;
    if (m_searchModel && m_searchModel->currentMode() &&
        m_searchModel->currentMode()->id == mode.id) {
        openSessionInTab(uuid);
        return;
    }
    // Must be set before enterMode, whose entry reads it. Without a search model the id simply
    // waits for the next entry into an agent's mode.
    setPendingOpenSessionUUID(uuid);
    if (m_searchModel)
        m_searchModel->enterMode(mode);
}

void AgentProvider::openSessionInTab(const QUuid& uuid) {
    std::unique_ptr<ConversationTab> loaded = loadSessionTab(uuid);
    // A conversation that cannot be loaded still brings the panel back to the timeline, and the
    // search redraws the active tab's row.
    if (!loaded) {
        setViewState(ViewState::Timeline);
        scheduleSearch();
        return;
    }
    m_conversationTabs.openTab(std::move(loaded));
}

QString AgentProvider::deleteRefusedText() {
    return u"This conversation is open in the Chat Viewer: close it there to delete it."_s;
}

// The order matters: the own runner stops first, then a tool held elsewhere can still refuse, and
// only after that are the tab, the transcript and the index entry removed. A refusal therefore
// leaves the stored data untouched.
std::optional<QString> AgentProvider::deleteSession(const QUuid& uuid) {
    const QString key = SessionIndex::sessionKey(uuid);
    // Its tool here goes first; one another window still works with would
    // write the transcript again after it was deleted.
    if (const AgentSession* served = m_runnerHost.servedSession();
        served && served->claudeSessionUUID() == uuid)
        m_runnerHost.stop();
    if (m_reaper.isHeld(key))
        return deleteRefusedText();
    // Remembered because closing the tab may change the view, and the user who deletes from the
    // history should stay there.
    const bool showedHistory = m_viewState == ViewState::History;
    for (ConversationTab* tab : tabs()) {
        if (tab->session()->claudeSessionUUID() == uuid) {
            closeTab(tab->id());
            // Closing changes the list this loop walks, so the loop must end here and not step on.
            break;
        }
    }
    deleteTranscriptOnceToolEnded(uuid);
    m_sessionIndex.removeEntry(key);
    m_sessionIndex.save();
    if (showedHistory)
        setViewState(ViewState::History);
    scheduleSearch();
    return std::nullopt;
}

// Without a launcher folder there is no path to a transcript, so nothing is deleted. With no live
// tool the file goes at once, otherwise when the last one ends.
void AgentProvider::deleteTranscriptOnceToolEnded(const QUuid& uuid) {
    const std::optional<WorkspaceCWD> cwd = WorkspaceCWD::launcherDefault();
    if (!cwd)
        return;
    const QString key = SessionIndex::sessionKey(uuid);
    if (!m_reaper.isAlive(key)) {
        JSONLSessionReader::deleteSessionFile(uuid, *cwd);
        return;
    }
    // The tool stopped here finishes its last writes first.
    auto waiting = std::make_shared<QMetaObject::Connection>();
    *waiting = connect(&m_reaper, &ProcessReaper::ended, this,
                       [this, uuid, key, cwd = *cwd, waiting](const QString& ended) {
                           // The signal comes for any tool, and several may work on one
                           // conversation. The handler waits on until the key is its own and
                           // nothing under it is alive.
                           if (ended != key || m_reaper.isAlive(key))
                               return;
                           // Disconnected first, so the file is deleted once and later tools with
                           // the same key do not trigger it again.
                           disconnect(*waiting);
                           JSONLSessionReader::deleteSessionFile(uuid, cwd);
                       });
}

void AgentProvider::toggleHistory() {
    const bool showsHistory = m_viewState == ViewState::Timeline;
    setViewState(showsHistory ? ViewState::History : ViewState::Timeline);
    if (showsHistory) {
        setHistoryVisibleCount(historyPageSize);
        // With no needle stored, any text counts as new in resetPageFor, even an empty one, so the
        // history opens on its first page.
        setHistoryNeedle(std::nullopt);
    }
    scheduleSearch();
}

void AgentProvider::sendPrompt(const QString& prompt) {
    if (ConversationTab* tab = activeTab())
        m_runnerHost.send(*tab, prompt);
}

void AgentProvider::setModel(const QString& modelID) {
    ConversationTab* tab = activeTab();
    if (!tab)
        return;
    // The catalogue is that of the conversation's own runtime, so a model id of another runtime is
    // refused and the runner keeps going undisturbed.
    const QList<AgentModelOption>& catalog = agentModelCatalog(tab->session()->agent().runtime);
    const bool known =
        std::any_of(catalog.cbegin(), catalog.cend(),
                    [&](const AgentModelOption& option) { return option.modelID == modelID; });
    if (!known)
        return;
    // The choice is stored in the conversation before the runner starts for it, so the new runner
    // is not built on the old model.
    tab->session()->setSelectedModelID(modelID);
    m_runnerHost.start(*tab);
    scheduleSearch();
}

QString AgentProvider::firstUserMessageText(const QList<AgentEvent>& events) {
    for (const AgentEvent& event : events) {
        if (const auto* message = event.as<AgentEvent::UserMessage>())
            return message->text;
    }
    return {};
}

SearchResultList AgentProvider::rootResults(const SearchQuery& query) const {
    return rootAgentResults(m_agents, agentFilterText(query.raw()), m_agentsListMode);
}

SearchResultList AgentProvider::agentListResults(const SearchQuery& query) const {
    return Orv::agentListResults(m_agents, agentFilterText(query.raw()), m_agentsHistoryMode,
                                 storedConversationCount());
}

qsizetype AgentProvider::storedConversationCount() const {
    // An entry is written as a conversation opens, before any prompt: only
    // one with a transcript is a conversation the History can show.
    const std::optional<WorkspaceCWD> cwd = WorkspaceCWD::launcherDefault();
    if (!cwd)
        return 0;
    const QList<SessionIndex::Session> sessions = m_sessionIndex.allSessions();
    return std::count_if(
        sessions.cbegin(), sessions.cend(), [&](const SessionIndex::Session& session) {
            // This checks the disk once per indexed conversation whenever the Agents list is
            // built, but reads no transcript.
            return QFileInfo::exists(JSONLSessionReader::transcriptPath(session.id, *cwd));
        });
}

QCoro::Task<SearchResultList> AgentProvider::agentHistoryResults(SearchQuery query, Agent agent) {
    QList<QUuid> ids;
    for (const SessionIndex::Session& session : m_sessionIndex.sessions(agent.id))
        ids.append(session.id);
    // One copy of the agent per id, as historyFor pairs the two lists by position. The size is
    // taken before the ids are moved away below.
    QList<std::optional<Agent>> agents(ids.size(), agent);
    QCoro::Task<SearchResultList> building =
        historyFor(std::move(ids), std::move(agents), agentFilterText(query.raw()), false);
    co_return co_await building;
}

QCoro::Task<SearchResultList> AgentProvider::allAgentsHistoryResults(SearchQuery query) {
    QList<QUuid> ids;
    QList<std::optional<Agent>> agents;
    for (const SessionIndex::Session& session : m_sessionIndex.allSessions()) {
        ids.append(session.id);
        // An entry whose agent is no longer offered adds an empty optional instead of being
        // skipped, which keeps both lists the same length.
        agents.append(agent(session.entry.claudeAgentName));
    }
    QCoro::Task<SearchResultList> building =
        historyFor(std::move(ids), std::move(agents), agentFilterText(query.raw()), true);
    co_return co_await building;
}

void AgentProvider::resetPageFor(const QString& needle) {
    if (m_historyNeedle == needle)
        return;
    setHistoryNeedle(needle);
    setHistoryVisibleCount(historyPageSize);
}

// The parameters are values because the coroutine suspends during the read. Without a folder or
// ids the read is skipped and the rows are built from an empty list.
QCoro::Task<SearchResultList> AgentProvider::historyFor(QList<QUuid> ids,
                                                        QList<std::optional<Agent>> agents,
                                                        QString needle, bool showsAgentBadge) {
    // The page is settled before the read, in the order the searches start:
    // a slower read of an older filter must not undo the newer filter's page.
    resetPageFor(needle);
    // Copied before the wait, as a newer search may change the member while this one is suspended.
    const qsizetype visibleCount = m_historyVisibleCount;
    const std::optional<WorkspaceCWD> cwd = WorkspaceCWD::launcherDefault();
    QList<JSONLSessionReader::SessionSummary> summaries;
    if (cwd && !ids.isEmpty()) {
        // The provider may be destroyed during the read; the check after it keeps the rest from
        // touching members such as the clock.
        const QPointer<AgentProvider> self(this);
        // Transcripts are read on a worker, never on the main thread.
        QFuture<QList<JSONLSessionReader::SessionSummary>> reading = QtConcurrent::run(
            [cache = m_summaryCache, ids, cwd = *cwd] { return cache->summaries(ids, cwd); });
        summaries = co_await reading;
        if (!self)
            co_return {};
    }

    // The summaries keep the order of `ids`, leaving out those without one.
    QList<HistoryItem> items;
    items.reserve(summaries.size());
    // Walks both lists in step to give each summary its own agent. With ids a, b, c and summaries
    // for a and c, a takes agent 0, b is passed over and c takes agent 2.
    qsizetype next = 0;
    for (JSONLSessionReader::SessionSummary& summary : summaries) {
        while (next < ids.size() && ids.at(next) != summary.id)
            ++next;
        // A summary that matches none of the remaining ids ends the pairing, so agents is not read
        // past its end.
        if (next == ids.size())
            break;
        items.append(HistoryItem{std::move(summary), agents.at(next++)});
    }
    co_return historyResults(std::move(items), needle, visibleCount, historyPageSize,
                             showsAgentBadge, m_clock.now());
}

} // namespace Orv
