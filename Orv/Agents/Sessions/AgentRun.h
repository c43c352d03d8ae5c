// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Agents/AgentEvent.h"
#include "Agents/Sessions/AgentRunStatus.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QUuid>

#include <optional>

namespace Orv {

/// One turn of an agent conversation: the prompt that opened it and
/// everything that came back for it, in arrival order, with the text of the
/// assistant block still streaming.
///
/// Setters store an equal value silently and notify only a real change.
/// Writing `events` always notifies (`eventsChanged`); appending one event
/// notifies `eventAppended` with its index instead, so a view inserts one row
/// rather than rebuilding the list. Appending to the pending text always
/// notifies. Owned by its `AgentSession`, or by the owner assembling it. Main
/// thread only.
class AgentRun : public QObject {
    Q_OBJECT
    /// Made with the run; the run's identity.
    Q_PROPERTY(QUuid id READ id CONSTANT)
    /// The prompt that opened the turn.
    Q_PROPERTY(QString userPrompt READ userPrompt CONSTANT)
    /// When the turn started.
    Q_PROPERTY(QDateTime startedAt READ startedAt CONSTANT)
    /// Where the turn stands.
    Q_PROPERTY(Orv::AgentRunStatus status READ status WRITE setStatus NOTIFY statusChanged)
    /// When a completion or an error ended the turn; none while it runs.
    Q_PROPERTY(std::optional<QDateTime> endedAt READ endedAt WRITE setEndedAt NOTIFY endedAtChanged)
    /// The text of the assistant block that is still streaming.
    Q_PROPERTY(QString pendingPartialText READ pendingPartialText WRITE setPendingPartialText NOTIFY
                   pendingPartialTextChanged)
    /// The block `pendingPartialText` belongs to; none when nothing streams.
    Q_PROPERTY(std::optional<qint64> pendingPartialBlockIndex READ pendingPartialBlockIndex WRITE
                   setPendingPartialBlockIndex NOTIFY pendingPartialBlockIndexChanged)

public:
    /// A running turn opened by `userPrompt` at `startedAt`, with a fresh
    /// id, no events and nothing pending.
    AgentRun(QString userPrompt, QDateTime startedAt, QObject* parent = nullptr);

    /// Made with the run; the run's identity.
    QUuid id() const { return m_id; }
    /// The prompt that opened the turn.
    const QString& userPrompt() const { return m_userPrompt; }
    /// When the turn started.
    const QDateTime& startedAt() const { return m_startedAt; }

    /// The turn's events in arrival order.
    const QList<AgentEvent>& events() const { return m_events; }
    /// Replaces the events; always notifies `eventsChanged`.
    void setEvents(QList<AgentEvent> events);
    /// Adds `event` at the end; always notifies `eventAppended`.
    void appendEvent(AgentEvent event);

    /// Where the turn stands.
    const AgentRunStatus& status() const { return m_status; }
    /// Owners that assemble a run set its status directly; notifies only a change.
    void setStatus(AgentRunStatus status);

    /// When a completion or an error ended the turn; none while it runs.
    const std::optional<QDateTime>& endedAt() const { return m_endedAt; }
    /// Notifies only a change.
    void setEndedAt(std::optional<QDateTime> endedAt);

    /// The text of the assistant block that is still streaming.
    const QString& pendingPartialText() const { return m_pendingPartialText; }
    /// Notifies only a change.
    void setPendingPartialText(QString text);
    /// Adds `text` to the pending text; always notifies, even for "".
    void appendPendingPartialText(const QString& text);

    /// The block `pendingPartialText` belongs to; none when nothing streams.
    const std::optional<qint64>& pendingPartialBlockIndex() const {
        return m_pendingPartialBlockIndex;
    }
    /// Notifies only a change.
    void setPendingPartialBlockIndex(std::optional<qint64> blockIndex);

Q_SIGNALS:
    /// The whole list of events was written.
    void eventsChanged();
    /// One event was appended; it is `events().at(index)`.
    void eventAppended(qsizetype index);
    /// `status` changed.
    void statusChanged();
    /// `endedAt` changed.
    void endedAtChanged();
    /// `pendingPartialText` changed or was appended to.
    void pendingPartialTextChanged();
    /// `pendingPartialBlockIndex` changed.
    void pendingPartialBlockIndexChanged();

private:
    const QUuid m_id;
    const QString m_userPrompt;
    const QDateTime m_startedAt;
    QList<AgentEvent> m_events;
    AgentRunStatus m_status;
    std::optional<QDateTime> m_endedAt;
    QString m_pendingPartialText;
    std::optional<qint64> m_pendingPartialBlockIndex;
};

} // namespace Orv
