// SPDX-License-Identifier: GPL-3.0-or-later
#include "Agents/Sessions/AgentRun.h"

#include "Core/Observable/AssignIfChanged.h"

namespace Orv {

// Holds the state of one turn and signals its changes. Single values go through `assignIfChanged`,
// while the event list and appended partial text signal on each write. No setter touches another's
// field, so the caller must keep status, end time, pending text and block index in step.
AgentRun::AgentRun(QString userPrompt, QDateTime startedAt, QObject* parent)
    : QObject(parent)
    , m_id(QUuid::createUuid())
    , m_userPrompt(std::move(userPrompt))
    , m_startedAt(std::move(startedAt)) {}

void AgentRun::setEvents(QList<AgentEvent> events) {
    m_events = std::move(events);
    Q_EMIT eventsChanged();
}

void AgentRun::appendEvent(AgentEvent event) {
    m_events.append(std::move(event));
    // Emitted after the append, so a slot can already read the event at this index; the first
    // event gives 1 - 1 = 0.
    Q_EMIT eventAppended(m_events.size() - 1);
}

void AgentRun::setStatus(AgentRunStatus status) {
    assignIfChanged(this, m_status, std::move(status), &AgentRun::statusChanged);
}

void AgentRun::setEndedAt(std::optional<QDateTime> endedAt) {
    assignIfChanged(this, m_endedAt, std::move(endedAt), &AgentRun::endedAtChanged);
}

void AgentRun::setPendingPartialText(QString text) {
    assignIfChanged(this, m_pendingPartialText, std::move(text),
                    &AgentRun::pendingPartialTextChanged);
}

void AgentRun::appendPendingPartialText(const QString& text) {
    m_pendingPartialText += text;
    Q_EMIT pendingPartialTextChanged();
}

void AgentRun::setPendingPartialBlockIndex(std::optional<qint64> blockIndex) {
    assignIfChanged(this, m_pendingPartialBlockIndex, blockIndex,
                    &AgentRun::pendingPartialBlockIndexChanged);
}

} // namespace Orv
