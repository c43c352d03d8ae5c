// SPDX-License-Identifier: GPL-3.0-or-later
#include "Agents/Sessions/AgentSession.h"

#include "Agents/Sessions/AgentRun.h"
#include "Core/Async/Clock.h"
#include "Core/Observable/AssignIfChanged.h"

namespace Orv {

// Keeps a conversation's turns and routes what arrives to the right one. `beginRun` opens a turn
// for a prompt; `appendEvent` and `applyPartialDelta` then fetch their target through
// `ensureRunForArrival`, which reuses the last run only while it is running. A run's status
// therefore decides where the next arrival lands, and each of these paths also updates
// `lastEventAt` and the thinking flag.
AgentSession::AgentSession(Agent agent, Clock& clock, QObject* parent)
    : AgentSession(std::move(agent), QUuid::createUuid(), clock.now(), clock, parent) {}

// Members are initialised in the header's order: `m_startedAt` and `m_agent` must stay declared
// before `m_lastEventAt` and `m_selectedModelID`, which read them because the parameters are
// already moved from.
AgentSession::AgentSession(Agent agent, QUuid claudeSessionUUID, QDateTime startedAt, Clock& clock,
                           QObject* parent)
    : QObject(parent)
    , m_clock(&clock)
    , m_id(QUuid::createUuid())
    , m_claudeSessionUUID(claudeSessionUUID)
    , m_agent(std::move(agent))
    , m_startedAt(std::move(startedAt))
    , m_lastEventAt(m_startedAt)
    , m_selectedModelID(m_agent.defaultModelID()) {}

// The runs are children and go with the session.
AgentSession::~AgentSession() = default;

void AgentSession::appendRun(std::unique_ptr<AgentRun> run) {
    AgentRun* appended = run.release();
    // The parent takes over the deletion that `release` gave up, and is set before the signal so
    // that slots see an owned run.
    appended->setParent(this);
    m_runs.append(appended);
    Q_EMIT runAppended(appended);
}

void AgentSession::setSelectedModelID(QString modelID) {
    assignIfChanged(this, m_selectedModelID, std::move(modelID),
                    &AgentSession::selectedModelIDChanged);
}

void AgentSession::withdrawStartFailure(const QString& message) {
    if (m_runs.isEmpty())
        return;
    AgentRun& last = *m_runs.constLast();
    const QList<AgentEvent>& events = last.events();
    const auto* error = events.size() == 1 ? events.first().as<AgentEvent::StreamError>() : nullptr;
    // All the conditions must hold, so a turn with a prompt, a second event or another message
    // keeps its rows.
    if (last.userPrompt().isEmpty() && error && error->message == message &&
        last.status() == AgentRunStatus::failed(message))
        last.setEvents({});
}

void AgentSession::beginRun(const QString& prompt) {
    auto run = std::make_unique<AgentRun>(prompt, m_clock->now());
    // The user message goes in before the run is appended, so a `runAppended` slot finds it
    // already there.
    run->appendEvent(AgentEvent::make(AgentEvent::UserMessage{prompt, m_clock->now()}));
    appendRun(std::move(run));
    setLastEventAt(m_clock->now());
    setIsThinking(true);
}

void AgentSession::appendEvent(AgentEvent event) {
    AgentRun& run = ensureRunForArrival();
    const bool assistantText = event.is<AgentEvent::AssistantText>();
    const bool endsThinking =
        !event.is<AgentEvent::SessionInit>() && !event.is<AgentEvent::UserMessage>();
    const bool completion = event.is<AgentEvent::Completion>();
    const auto* error = event.as<AgentEvent::StreamError>();
    // The message is copied because `error` points into `event`, which is moved into the run
    // below.
    const std::optional<QString> errorMessage =
        error ? std::optional(error->message) : std::nullopt;

    run.appendEvent(std::move(event));
    setLastEventAt(m_clock->now());
    if (assistantText) {
        // The complete block replaces its streamed preview.
        run.setPendingPartialText(QString());
        run.setPendingPartialBlockIndex(std::nullopt);
    }
    if (endsThinking)
        setIsThinking(false);
    if (completion) {
        // The run stops accepting arrivals here: the next event or fragment opens a new one.
        run.setStatus(AgentRunStatus::completed());
        run.setEndedAt(m_clock->now());
    }
    if (errorMessage) {
        run.setStatus(AgentRunStatus::failed(*errorMessage));
        run.setEndedAt(m_clock->now());
    }
}

void AgentSession::applyPartialDelta(const PartialTextDelta& delta) {
    AgentRun& run = ensureRunForArrival();
    // With "Hel" pending for block 0, "lo" for block 0 gives "Hello", while "Hi" for block 1
    // leaves just "Hi".
    if (run.pendingPartialBlockIndex() != delta.blockIndex) {
        run.setPendingPartialText(QString());
        run.setPendingPartialBlockIndex(delta.blockIndex);
    }
    run.appendPendingPartialText(delta.text);
    setLastEventAt(m_clock->now());
    setIsThinking(false);
}

AgentRun& AgentSession::ensureRun(const QString& prompt) {
    if (m_runs.isEmpty() || m_runs.last()->status() != AgentRunStatus::running())
        appendRun(std::make_unique<AgentRun>(prompt, m_clock->now()));
    return *m_runs.last();
}

AgentRun& AgentSession::ensureRunForArrival() {
    return ensureRun(m_runs.isEmpty() ? QString() : m_runs.last()->userPrompt());
}

void AgentSession::setLastEventAt(QDateTime at) {
    assignIfChanged(this, m_lastEventAt, std::move(at), &AgentSession::lastEventAtChanged);
}

void AgentSession::setIsThinking(bool thinking) {
    assignIfChanged(this, m_isThinking, thinking, &AgentSession::isThinkingChanged);
}

} // namespace Orv
