// SPDX-License-Identifier: GPL-3.0-or-later
#include "AgentMode/AgentProvider.h"

#include "AgentMode/AgentModes.h"
#include "AgentMode/AgentTexts.h"
#include "AgentMode/History/SessionSummaryCache.h"
#include "AgentMode/Results/ActiveSessionResult.h"
#include "Agents/Sessions/JSONLSessionReader.h"
#include "Agents/Sessions/SessionIndex.h"
#include "Agents/WorkspaceCWD.h"
#include "Core/Async/Clock.h"
#include "Core/Observable/AssignIfChanged.h"
#include "Core/Search/SearchModel.h"

#include <QCoro/QCoroFuture>
#include <QFileInfo>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <utility>

namespace Orv {

AgentProvider::AgentProvider(const QList<Agent>& agents, SessionIndex& sessionIndex, Clock& clock,
                             ProcessReaper& reaper, QObject* parent)
    : QObject(parent)
    , m_agentsListMode(agentsListLauncherMode())
    , m_agentsHistoryMode(agentsHistoryLauncherMode())
    , m_sessionIndex(sessionIndex)
    , m_clock(clock)
    , m_reaper(reaper)
    , m_summaryCache(std::make_shared<SessionSummaryCache>()) {
    for (const Agent& agent : agents) {
        OfferedAgent offered{agent, agentLauncherMode(agent)};
        if (const auto known = m_agentIndexByID.constFind(agent.id);
            known != m_agentIndexByID.cend()) {
            m_agents[*known] = std::move(offered);
        } else {
            m_agentIndexByID.insert(agent.id, m_agents.size());
            m_agents.append(std::move(offered));
        }
    }
    warmSummaryCache();
    connect(this, &AgentProvider::tabsChanged, this, &AgentProvider::noteConversationTabsShown);
}

QFuture<void> AgentProvider::warmSummaryCache() {
    QList<QUuid> ids;
    for (const SessionIndex::Session& session : m_sessionIndex.allSessions())
        ids.append(session.id);
    const std::optional<WorkspaceCWD> cwd = WorkspaceCWD::launcherDefault();
    if (ids.isEmpty() || !cwd)
        return QtFuture::makeReadyFuture();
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

QCoro::Task<SearchResultList> AgentProvider::search(SearchQuery query) {
    const std::optional<LauncherMode>& mode = query.mode();
    if (!mode)
        co_return rootResults(query);
    if (const Agent* agent = agentForMode(mode->id)) {
        if (m_viewState == ViewState::History) {
            QCoro::Task<SearchResultList> building = agentHistoryResults(query, *agent);
            co_return co_await building;
        }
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
    for (const OfferedAgent& offered : Orv::sortedAgents(m_agents))
        agents.append(offered.agent);
    return agents;
}

void AgentProvider::setPendingOpenSessionUUID(std::optional<QUuid> uuid) {
    assignIfChanged(this, m_pendingOpenSessionUUID, std::move(uuid),
                    &AgentProvider::pendingOpenSessionUUIDChanged);
}

void AgentProvider::setSearchModel(SearchModel* model) {
    if (m_searchModel)
        disconnect(m_searchModel, nullptr, this, nullptr);
    m_searchModel = model;
    if (model) {
        connect(model, &SearchModel::currentModeChanged, this,
                &AgentProvider::noteConversationTabsShown);
    }
    Q_EMIT searchModelChanged();
    noteConversationTabsShown();
}

bool AgentProvider::showsConversationTabs() const {
    return m_searchModel && m_searchModel->currentMode() &&
           isAgentMode(m_searchModel->currentMode()->id) && !m_tabs.isEmpty();
}

void AgentProvider::noteConversationTabsShown() {
    const bool shown = showsConversationTabs();
    if (std::exchange(m_conversationTabsShown, shown) != shown)
        Q_EMIT showsConversationTabsChanged();
}

void AgentProvider::setTabs(QList<ConversationTab*> tabs) {
    const QList<ConversationTab*> previous = std::exchange(m_tabs, std::move(tabs));
    for (ConversationTab* tab : std::as_const(m_tabs))
        tab->setParent(this);
    for (ConversationTab* tab : previous) {
        if (!m_tabs.contains(tab))
            tab->deleteLater();
    }
    Q_EMIT tabsChanged();
}

void AgentProvider::setActiveTabID(std::optional<QUuid> id) {
    assignIfChanged(this, m_activeTabID, std::move(id), &AgentProvider::activeTabIDChanged);
}

ConversationTab* AgentProvider::activeTab() const {
    if (!m_activeTabID)
        return nullptr;
    for (ConversationTab* tab : m_tabs) {
        if (tab->id() == *m_activeTabID)
            return tab;
    }
    return nullptr;
}

void AgentProvider::setViewState(ViewState state) {
    assignIfChanged(this, m_viewState, state, &AgentProvider::viewStateChanged);
    syncListNavigation();
}

void AgentProvider::setRunner(std::unique_ptr<AgentRunner> runner) {
    // Moved out first: the old runner's destruction may reach back here.
    const std::unique_ptr<AgentRunner> previous = std::exchange(m_runner, std::move(runner));
    m_runnerSession = nullptr;
    Q_EMIT runnerChanged();
}

void AgentProvider::setHistoryVisibleCount(qsizetype count) {
    assignIfChanged(this, m_historyVisibleCount, count, &AgentProvider::historyVisibleCountChanged);
}

void AgentProvider::setHistoryNeedle(std::optional<QString> needle) {
    assignIfChanged(this, m_historyNeedle, std::move(needle), &AgentProvider::historyNeedleChanged);
}

void AgentProvider::syncListNavigation() {
    if (m_searchModel)
        m_searchModel->setAgentListNavigation(m_viewState == ViewState::History);
}

void AgentProvider::loadMoreHistory() {
    setHistoryVisibleCount(m_historyVisibleCount + historyPageSize);
    scheduleSearch();
}

void AgentProvider::scheduleSearch() {
    if (m_searchModel)
        m_searchModel->scheduleSearch();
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
            return QFileInfo::exists(JSONLSessionReader::transcriptPath(session.id, *cwd));
        });
}

QCoro::Task<SearchResultList> AgentProvider::agentHistoryResults(SearchQuery query, Agent agent) {
    QList<QUuid> ids;
    for (const SessionIndex::Session& session : m_sessionIndex.sessions(agent.id))
        ids.append(session.id);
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

QCoro::Task<SearchResultList> AgentProvider::historyFor(QList<QUuid> ids,
                                                        QList<std::optional<Agent>> agents,
                                                        QString needle, bool showsAgentBadge) {
    // The page is settled before the read, in the order the searches start:
    // a slower read of an older filter must not undo the newer filter's page.
    resetPageFor(needle);
    const qsizetype visibleCount = m_historyVisibleCount;
    const std::optional<WorkspaceCWD> cwd = WorkspaceCWD::launcherDefault();
    QList<JSONLSessionReader::SessionSummary> summaries;
    if (cwd && !ids.isEmpty()) {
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
    qsizetype next = 0;
    for (JSONLSessionReader::SessionSummary& summary : summaries) {
        while (next < ids.size() && ids.at(next) != summary.id)
            ++next;
        if (next == ids.size())
            break;
        items.append(HistoryItem{std::move(summary), agents.at(next++)});
    }
    co_return historyResults(std::move(items), needle, visibleCount, historyPageSize,
                             showsAgentBadge, m_clock.now());
}

} // namespace Orv
