// SPDX-License-Identifier: GPL-3.0-or-later
#include "AgentMode/Tabs/AgentRunnerHost.h"

#include "AgentMode/Tabs/ConversationTab.h"
#include "Agents/Runners/ClaudeStreamRunner.h"
#include "Agents/Runners/CodexExecRunner.h"
#include "Agents/Runners/GrokExecRunner.h"
#include "Agents/Sessions/SessionRunnerCallbacks.h"
#include "Agents/WorkspaceCWD.h"
#include "Core/Async/Clock.h"

#include <utility>

namespace Orv {

using namespace Qt::StringLiterals;

AgentRunnerHost::AgentRunnerHost(ProcessReaper& reaper, Clock& clock)
    : m_reaper(reaper)
    , m_clock(clock) {}

AgentRunnerHost::~AgentRunnerHost() = default;

QString AgentRunnerHost::stoppedBeforeAnswerText() {
    return u"Stopped before the agent answered"_s;
}

void AgentRunnerHost::setRunner(std::unique_ptr<AgentRunner> runner) {
    // Moved out first: the old runner's destruction may reach back here.
    const std::unique_ptr<AgentRunner> previous = std::exchange(m_runner, std::move(runner));
    m_servedSession = nullptr;
    Q_EMIT runnerChanged();
}

void AgentRunnerHost::stop() {
    if (!m_runner)
        return;
    m_runner->stop();
    // The stopped tool's answer never reaches the conversation: its turn
    // would show the thinking state for ever.
    if (AgentSession* session = m_servedSession.data()) {
        if (!session->runs().isEmpty() &&
            session->runs().constLast()->status().state() == AgentRunStatus::State::Running)
            session->appendEvent(AgentEvent::make(
                AgentEvent::StreamError{stoppedBeforeAnswerText(), m_clock.now()}));
    }
    setRunner(nullptr);
}

std::unique_ptr<AgentRunner> AgentRunnerHost::launch(ConversationTab& tab,
                                                     std::optional<RunnerError>& error) {
    AgentSession* session = tab.session();
    const Agent& agent = session->agent();
    // Bound to this conversation, whatever tab is active later.
    AgentRunnerCallbacks callbacks = sessionRunnerCallbacks(*session, {});
    const std::optional<WorkspaceCWD> cwd = WorkspaceCWD::launcherDefault();

    std::unique_ptr<AgentRunner> runner;
    switch (agent.runtime) {
    case Agent::Runtime::Claude: {
        // The tool ended: the next prompt or activation starts a new one.
        callbacks.onClose = [self = QPointer<AgentRunnerHost>(this)] {
            if (self)
                self->setRunner(nullptr);
        };
        ClaudeStreamRunner::Setup setup{agent.claudeAgentName, session->claudeSessionUUID(),
                                        tab.toolHoldsConversation(), cwd,
                                        session->selectedModelID()};
        runner = std::make_unique<ClaudeStreamRunner>(std::move(setup), std::move(callbacks),
                                                      m_reaper, m_clock);
        break;
    }
    case Agent::Runtime::Codex:
        // One process per prompt: the runner stays ready across turns.
        callbacks.onPartialDelta = nullptr;
        runner = std::make_unique<CodexExecRunner>(
            AgentExecRunner::Setup{session->claudeSessionUUID(), cwd, session->selectedModelID()},
            std::move(callbacks), m_reaper, m_clock);
        break;
    case Agent::Runtime::Grok:
        runner = std::make_unique<GrokExecRunner>(
            AgentExecRunner::Setup{session->claudeSessionUUID(), cwd, session->selectedModelID()},
            std::move(callbacks), m_reaper, m_clock);
        break;
    }
    error = runner->start();
    if (error)
        return nullptr;
    return runner;
}

void AgentRunnerHost::keep(std::unique_ptr<AgentRunner> runner, ConversationTab& tab) {
    setRunner(std::move(runner));
    m_servedSession = tab.session();
}

void AgentRunnerHost::reportStartFailure(AgentSession& session, const RunnerError& error) {
    const QString message = error.localizedDescription();
    // Entering the mode again with the tool still missing says it once.
    session.withdrawStartFailure(message);
    // Opens a turn when the last one is not running, and fails it.
    session.appendEvent(AgentEvent::make(AgentEvent::StreamError{message, m_clock.now()}));
    session.runs().constLast()->setStatus(AgentRunStatus::failed(message));
}

void AgentRunnerHost::start(ConversationTab& tab) {
    stop();
    std::optional<RunnerError> error;
    std::unique_ptr<AgentRunner> runner = launch(tab, error);
    if (error) {
        reportStartFailure(*tab.session(), *error);
        return;
    }
    keep(std::move(runner), tab);
}

void AgentRunnerHost::send(ConversationTab& tab, const QString& prompt) {
    tab.setInputDraft(QString());
    tab.setCaretLocation(0);
    // No runner (a failed start, a `claude` tool that ended): start one now,
    // so the prompt is answered rather than left thinking.
    std::optional<RunnerError> error;
    if (!m_runner) {
        std::unique_ptr<AgentRunner> runner = launch(tab, error);
        if (runner)
            keep(std::move(runner), tab);
    }
    AgentSession& session = *tab.session();
    if (error)
        session.withdrawStartFailure(error->localizedDescription());
    session.beginRun(prompt);
    if (error) {
        // The prompt's own turn carries the failure.
        reportStartFailure(session, *error);
        return;
    }
    m_runner->send(prompt);
    if (session.agent().runtime == Agent::Runtime::Claude)
        tab.markToolHoldsConversation();
}

} // namespace Orv
