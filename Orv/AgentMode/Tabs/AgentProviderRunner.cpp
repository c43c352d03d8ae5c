// SPDX-License-Identifier: GPL-3.0-or-later
// The runner wiring of `AgentProvider`: one runner, for the active tab.
#include "AgentMode/AgentProvider.h"
#include "Agents/Runners/ClaudeStreamRunner.h"
#include "Agents/Runners/CodexExecRunner.h"
#include "Agents/Runners/GrokExecRunner.h"
#include "Agents/Sessions/SessionRunnerCallbacks.h"
#include "Agents/Setup/AgentModelCatalog.h"
#include "Agents/WorkspaceCWD.h"
#include "Core/Async/Clock.h"

#include <algorithm>

namespace Orv {

using namespace Qt::StringLiterals;

QString AgentProvider::stoppedBeforeAnswerText() {
    return u"Stopped before the agent answered"_s;
}

void AgentProvider::stopRunner() {
    if (!m_runner)
        return;
    m_runner->stop();
    // The stopped tool's answer never reaches the conversation: its turn
    // would show the thinking state for ever.
    if (AgentSession* session = m_runnerSession.data()) {
        if (!session->runs().isEmpty() &&
            session->runs().constLast()->status().state() == AgentRunStatus::State::Running)
            session->appendEvent(AgentEvent::make(
                AgentEvent::StreamError{stoppedBeforeAnswerText(), m_clock.now()}));
    }
    setRunner(nullptr);
}

std::unique_ptr<AgentRunner> AgentProvider::launchRunner(ConversationTab& tab,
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
        callbacks.onClose = [self = QPointer<AgentProvider>(this)] {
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

void AgentProvider::keepRunner(std::unique_ptr<AgentRunner> runner, ConversationTab& tab) {
    setRunner(std::move(runner));
    m_runnerSession = tab.session();
}

void AgentProvider::reportStartFailure(AgentSession& session, const RunnerError& error) {
    const QString message = error.localizedDescription();
    // Opens a turn when the last one is not running, and fails it.
    session.appendEvent(AgentEvent::make(AgentEvent::StreamError{message, m_clock.now()}));
    session.runs().constLast()->setStatus(AgentRunStatus::failed(message));
}

void AgentProvider::startRunner(ConversationTab* tab) {
    stopRunner();
    std::optional<RunnerError> error;
    std::unique_ptr<AgentRunner> runner = launchRunner(*tab, error);
    if (error) {
        reportStartFailure(*tab->session(), *error);
        return;
    }
    keepRunner(std::move(runner), *tab);
}

void AgentProvider::sendPrompt(const QString& prompt) {
    ConversationTab* tab = activeTab();
    if (!tab)
        return;
    tab->setInputDraft(QString());
    tab->setCaretLocation(0);
    // No runner (a failed start, a `claude` tool that ended): start one now,
    // so the prompt is answered rather than left thinking.
    std::optional<RunnerError> error;
    if (!m_runner) {
        std::unique_ptr<AgentRunner> runner = launchRunner(*tab, error);
        if (runner)
            keepRunner(std::move(runner), *tab);
    }
    AgentSession& session = *tab->session();
    session.beginRun(prompt);
    if (error) {
        // The prompt's own turn carries the failure.
        reportStartFailure(session, *error);
        return;
    }
    m_runner->send(prompt);
    if (session.agent().runtime == Agent::Runtime::Claude)
        tab->markToolHoldsConversation();
}

void AgentProvider::setModel(const QString& modelID) {
    ConversationTab* tab = activeTab();
    if (!tab)
        return;
    const QList<AgentModelOption>& catalog = agentModelCatalog(tab->session()->agent().runtime);
    const bool known =
        std::any_of(catalog.cbegin(), catalog.cend(),
                    [&](const AgentModelOption& option) { return option.modelID == modelID; });
    if (!known)
        return;
    tab->session()->setSelectedModelID(modelID);
    startRunner(tab);
    scheduleSearch();
}

} // namespace Orv
