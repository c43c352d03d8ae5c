// SPDX-License-Identifier: GPL-3.0-or-later
#include "ChatViewer/Workspace/ChatWorkspaceService.h"

#include "Agents/Runners/ClaudeStreamRunner.h"
#include "Agents/Sessions/AgentSession.h"
#include "Agents/Sessions/ChatHistoryRepository.h"
#include "Agents/Sessions/SessionIndex.h"
#include "Agents/Sessions/SessionRunnerCallbacks.h"
#include "ChatViewer/Workspace/ChatWorkspace.h"
#include "Core/Async/Async.h"
#include "Core/Async/Clock.h"

namespace Orv {

namespace {

/// The prompt of the first user message among `events`; "" without one.
QString firstPrompt(const QList<AgentEvent>& events) {
    for (const AgentEvent& event : events) {
        if (const auto* message = event.as<AgentEvent::UserMessage>())
            return message->text;
    }
    return {};
}

} // namespace

ChatWorkspaceService::ChatWorkspaceService(ChatWorkspace& workspace, ChatHistoryRepository& history,
                                           SessionIndex& sessionIndex, AgentLookup agentLookup,
                                           ProcessReaper& reaper, Clock& clock, QObject* parent)
    : QObject(parent)
    , m_workspace(workspace)
    , m_history(history)
    , m_sessionIndex(sessionIndex)
    , m_agentLookup(std::move(agentLookup))
    , m_reaper(reaper)
    , m_clock(clock) {}

ChatWorkspaceService::~ChatWorkspaceService() = default;

quint64 ChatWorkspaceService::beginOperation() {
    stopRunner();
    return ++m_operation;
}

void ChatWorkspaceService::newChat(const Agent& agent) {
    beginOperation();
    auto session = std::make_unique<AgentSession>(agent, m_clock);
    // Recorded before the tool starts: the conversation stays listed under
    // its agent even when the tool is missing.
    m_sessionIndex.setEntry(
        SessionIndex::sessionKey(session->claudeSessionUUID()),
        SessionIndex::Entry{agent.id, agent.claudeAgentName, agent.displayName, m_clock.now()});
    m_sessionIndex.save();
    AgentSession& opened = *session;
    m_workspace.setActiveSession(std::move(session));
    startRunnerOrRecordFailure(opened, agent, false);
    startLoadHistory();
}

QCoro::Task<> ChatWorkspaceService::openSession(QUuid sessionID) {
    const quint64 operation = beginOperation();
    const auto entry = m_sessionIndex.entries().constFind(SessionIndex::sessionKey(sessionID));
    if (entry == m_sessionIndex.entries().cend())
        co_return;
    const std::optional<Agent> agent = m_agentLookup(entry->claudeAgentName);
    if (!agent)
        co_return;
    const QDateTime startedAt = entry->startedAt;
    auto session = std::make_unique<AgentSession>(*agent, sessionID, startedAt, m_clock);

    const QPointer self(this);
    const QList<AgentEvent> events = co_await m_history.loadEvents(sessionID, m_workspace.cwd());
    if (!self || !isLatest(operation))
        co_return;

    // A prompt sent to the previous conversation meanwhile started a runner
    // for it; one tool at a time works for the window.
    stopRunner();
    const bool stored = !events.isEmpty();
    if (stored) {
        auto run = std::make_unique<AgentRun>(firstPrompt(events), startedAt);
        run->setEvents(events);
        run->setStatus(AgentRunStatus::completed());
        session->appendRun(std::move(run));
    }
    AgentSession& opened = *session;
    m_workspace.setActiveSession(std::move(session));
    // Only a conversation the tool stored can be resumed; one it never
    // answered (a fresh launcher tab handed over, a new chat whose tool was
    // missing) starts under its id, or it could never go on.
    if (stored)
        m_sessionHeldByTool = &opened;
    startRunnerOrRecordFailure(opened, *agent, stored);
}

void ChatWorkspaceService::startOpenSession(QUuid sessionID) {
    startTask([self = QPointer(this), sessionID](CancellationToken) -> QCoro::Task<> {
        if (self)
            co_await self->openSession(sessionID);
    });
}

QCoro::Task<> ChatWorkspaceService::switchCWD(WorkspaceCWD cwd) {
    beginOperation();
    m_workspace.setActiveSession(nullptr);
    m_workspace.setCwd(std::move(cwd));
    co_await loadHistory();
}

void ChatWorkspaceService::startLoadHistory() {
    startTask([self = QPointer(this)](CancellationToken) -> QCoro::Task<> {
        if (self)
            co_await self->loadHistory();
    });
}

QCoro::Task<> ChatWorkspaceService::loadHistory() {
    const quint64 load = ++m_historyLoad;
    m_workspace.setIsLoadingHistory(true);
    const WorkspaceCWD cwd = m_workspace.cwd();
    const QPointer self(this);
    QList<ChatHistoryEntry> entries = co_await m_history.loadHistory(cwd);
    if (!self)
        co_return;
    // A list read for a folder left meanwhile, or older than one already
    // stored, would show the wrong conversations.
    if (cwd == m_workspace.cwd() && load > m_historyStored) {
        m_historyStored = load;
        m_workspace.setHistory(std::move(entries));
    }
    if (load == m_historyLoad)
        m_workspace.setIsLoadingHistory(false);
}

void ChatWorkspaceService::send(const QString& text) {
    AgentSession* session = m_workspace.activeSession();
    if (!session)
        return;
    // A runner gone (a failed start, a tool that ended) would leave the turn
    // waiting for ever: start one for it first.
    std::optional<RunnerError> error;
    if (!m_runner)
        error = startRunner(*session, session->agent(), m_sessionHeldByTool == session);
    if (error)
        session->withdrawStartFailure(error->localizedDescription());
    session->beginRun(text);
    if (error) {
        // The prompt's own turn carries the failure.
        session->appendEvent(AgentEvent::make(
            AgentEvent::StreamError{error->localizedDescription(), m_clock.now()}));
        return;
    }
    m_runner->send(text);
    m_sessionHeldByTool = session;
}

void ChatWorkspaceService::stopRunner() {
    if (!m_runner)
        return;
    m_runner->stop();
    setRunner(nullptr);
}

void ChatWorkspaceService::closeConversation() {
    beginOperation();
    m_workspace.setActiveSession(nullptr);
}

std::unique_ptr<AgentRun>
ChatWorkspaceService::recordLaunchFailure(const RunnerError& error) const {
    const QString description = error.localizedDescription();
    auto run = std::make_unique<AgentRun>(QString(), m_clock.now());
    run->appendEvent(AgentEvent::make(AgentEvent::StreamError{description, m_clock.now()}));
    run->setStatus(AgentRunStatus::failed(description));
    return run;
}

std::optional<RunnerError> ChatWorkspaceService::startRunner(AgentSession& session,
                                                             const Agent& agent, bool resume) {
    Q_ASSERT(!m_runner);
    // Bound to this conversation: a later one never receives its output.
    AgentRunnerCallbacks callbacks = sessionRunnerCallbacks(session, [self = QPointer(this)] {
        // Only the live runner calls back: a stopped or destroyed one never does.
        if (self)
            self->setRunner(nullptr);
    });
    // A finished turn is in the tool's transcript now: the sidebar's turn
    // count and "ago" are read from there again.
    callbacks.onEvent = [self = QPointer(this),
                         toSession = std::move(callbacks.onEvent)](const AgentEvent& event) {
        toSession(event);
        if (self && event.is<AgentEvent::Completion>())
            self->startLoadHistory();
    };
    ClaudeStreamRunner::Setup setup{agent.claudeAgentName, session.claudeSessionUUID(), resume,
                                    m_workspace.cwd(), session.selectedModelID()};
    auto runner = std::make_unique<ClaudeStreamRunner>(std::move(setup), std::move(callbacks),
                                                       m_reaper, m_clock);
    if (std::optional<RunnerError> error = runner->start())
        return error;
    setRunner(std::move(runner));
    return std::nullopt;
}

void ChatWorkspaceService::startRunnerOrRecordFailure(AgentSession& session, const Agent& agent,
                                                      bool resume) {
    if (const std::optional<RunnerError> error = startRunner(session, agent, resume))
        session.appendRun(recordLaunchFailure(*error));
}

void ChatWorkspaceService::setRunner(std::unique_ptr<ClaudeStreamRunner> runner) {
    m_runner = std::move(runner);
    Q_EMIT runnerChanged();
}

} // namespace Orv
