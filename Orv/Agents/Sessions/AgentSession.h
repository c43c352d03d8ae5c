// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Agents/Agent.h"
#include "Agents/AgentEvent.h"
#include "Agents/PartialTextDelta.h"
#include "Agents/Sessions/AgentRun.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QUuid>

#include <memory>

namespace Orv {

class Clock;

/// One conversation with one agent: its turns (`AgentRun`s, oldest first,
/// the last one current), the model its runner starts with, and whether a
/// prompt still waits for its first reply.
///
/// Owners call `beginRun` before handing a prompt to the runner, and apply
/// what the runner decodes with `appendEvent` and `applyPartialDelta`. Every
/// event goes to the last run; one arriving after that run ended opens a new
/// running run with the same prompt. Every "now" is a fresh reading of the
/// clock.
///
/// Setters store an equal value silently and notify only a real change.
/// Appending a run always notifies `runAppended`. The session owns its runs;
/// the clock must outlive it. Main thread only.
class AgentSession : public QObject {
    Q_OBJECT
    /// This session object's identity; fresh for every session.
    Q_PROPERTY(QUuid id READ id CONSTANT)
    /// The conversation's id towards the agent tools, the session index and
    /// the stored transcript.
    Q_PROPERTY(QUuid claudeSessionUUID READ claudeSessionUUID CONSTANT)
    /// When the conversation started.
    Q_PROPERTY(QDateTime startedAt READ startedAt CONSTANT)
    /// The time of the last prompt, event or streamed text.
    Q_PROPERTY(QDateTime lastEventAt READ lastEventAt NOTIFY lastEventAtChanged)
    /// The model the runner starts with: an id of the agent runtime's
    /// catalogue.
    Q_PROPERTY(QString selectedModelID READ selectedModelID WRITE setSelectedModelID NOTIFY
                   selectedModelIDChanged)
    /// A prompt was sent and nothing has come back for it yet.
    Q_PROPERTY(bool isThinking READ isThinking NOTIFY isThinkingChanged)

public:
    /// A new conversation with `agent`, started now, on the agent's default
    /// model, with a fresh `claudeSessionUUID`.
    AgentSession(Agent agent, Clock& clock, QObject* parent = nullptr);

    /// A stored conversation reopened: `claudeSessionUUID` and `startedAt`
    /// as given (`lastEventAt` too), a fresh `id`, the agent's default model.
    AgentSession(Agent agent, QUuid claudeSessionUUID, QDateTime startedAt, Clock& clock,
                 QObject* parent = nullptr);

    /// Deletes the runs with the session.
    ~AgentSession() override;

    /// This session object's identity; fresh for every session.
    QUuid id() const { return m_id; }
    /// The conversation's id towards the agent tools, the session index and
    /// the stored transcript.
    QUuid claudeSessionUUID() const { return m_claudeSessionUUID; }
    /// The agent talked to.
    const Agent& agent() const { return m_agent; }
    /// When the conversation started.
    const QDateTime& startedAt() const { return m_startedAt; }

    /// The turns, oldest first.
    const QList<AgentRun*>& runs() const { return m_runs; }
    /// Adds a run an owner assembled itself (a reopened conversation, a
    /// failed start) and takes it over; always notifies `runAppended`.
    void appendRun(std::unique_ptr<AgentRun> run);

    /// The time of the last prompt, event or streamed text.
    const QDateTime& lastEventAt() const { return m_lastEventAt; }

    /// The model the runner starts with.
    const QString& selectedModelID() const { return m_selectedModelID; }
    /// Owners set only ids of the runtime's catalogue, and restart the runner
    /// afterwards.
    void setSelectedModelID(QString modelID);

    /// A prompt was sent and nothing has come back for it yet.
    bool isThinking() const { return m_isThinking; }

    /// Clears the events of the last turn when it is a failed start without
    /// a prompt whose one event says `message`: a prompt's own turn is about
    /// to fail for the same cause, and the conversation says it once. The
    /// turn stays, failed and without rows.
    void withdrawStartFailure(const QString& message);

    /// Opens a new turn for `prompt`, holding its `userMessage`, and marks
    /// the session thinking. A run still running is left as it is.
    void beginRun(const QString& prompt);

    /// Applies one decoded event to the last run (opening one when there is
    /// none or it has ended): a completion or an error ends the run, complete
    /// assistant text replaces the streamed preview, and anything but
    /// `sessionInit` and `userMessage` ends the thinking.
    void appendEvent(AgentEvent event);

    /// Adds one streamed fragment to the last run's pending text (opening a
    /// run as `appendEvent` does); a fragment of another block starts the
    /// pending text over.
    void applyPartialDelta(const PartialTextDelta& delta);

Q_SIGNALS:
    /// `run` was appended; it is now `runs().last()`.
    void runAppended(Orv::AgentRun* run);
    /// `lastEventAt` changed.
    void lastEventAtChanged();
    /// `selectedModelID` changed.
    void selectedModelIDChanged();
    /// `isThinking` changed.
    void isThinkingChanged();

private:
    /// Appends a running run for `prompt` unless the last run is running.
    AgentRun& ensureRun(const QString& prompt);
    /// `ensureRun` with the last run's prompt, or "" without runs.
    AgentRun& ensureRunForArrival();
    void setLastEventAt(QDateTime at);
    void setIsThinking(bool thinking);

    Clock* m_clock;
    const QUuid m_id;
    const QUuid m_claudeSessionUUID;
    const Agent m_agent;
    const QDateTime m_startedAt;
    QList<AgentRun*> m_runs;
    QDateTime m_lastEventAt;
    QString m_selectedModelID;
    bool m_isThinking = false;
};

} // namespace Orv
