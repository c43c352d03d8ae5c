// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Agents/Runners/AgentRunner.h"
#include "Agents/Sessions/AgentSession.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>
#include <optional>

namespace Orv {

class Clock;
class ConversationTab;
class ProcessReaper;

/// The one agent runner of the agent mode in use and the conversation it
/// serves: starting it for a tab, stopping it, and sending a tab's prompts
/// through it. Owned by `AgentProvider`, which forwards `runnerChanged` and
/// decides which tab the runner serves (always the active one).
///
/// A runner is stopped, then destroyed; a turn it leaves unanswered fails
/// with `stoppedBeforeAnswerText()`. A start that fails is shown on the
/// conversation as a failed turn. The clock and the process reaper must
/// outlive it. Main thread only.
class AgentRunnerHost final : public QObject {
    Q_OBJECT

public:
    /// Runners whose tools `reaper` takes once dropped while they run, dated
    /// by `clock`.
    AgentRunnerHost(ProcessReaper& reaper, Clock& clock);
    ~AgentRunnerHost() override;

    /// The runner; null for none.
    AgentRunner* runner() const { return m_runner.get(); }
    /// Replaces the runner (destroying the old one, which its owner stopped
    /// first), forgets the conversation served and notifies, even when both
    /// are null.
    void setRunner(std::unique_ptr<AgentRunner> runner);
    /// The conversation the runner serves; null for none, or once it is
    /// gone.
    AgentSession* servedSession() const { return m_servedSession.data(); }

    /// Stops the runner and starts one for `tab`'s conversation.
    void start(ConversationTab& tab);
    /// Stops and drops the runner; the turn it leaves unanswered fails.
    void stop();
    /// Sends `prompt` in `tab`, starting a runner first when there is none;
    /// the prompt is recorded as a turn either way, and the tab's draft is
    /// cleared.
    void send(ConversationTab& tab, const QString& prompt);

    /// What a turn left unanswered by a stopped runner fails with.
    static QString stoppedBeforeAnswerText();

Q_SIGNALS:
    /// `runner` was written.
    void runnerChanged();

private:
    /// A started runner for `tab`'s conversation, or the error of its start.
    std::unique_ptr<AgentRunner> launch(ConversationTab& tab, std::optional<RunnerError>& error);
    /// Holds `runner` (started) for `tab`.
    void keep(std::unique_ptr<AgentRunner> runner, ConversationTab& tab);
    /// Shows a failed start on `session`: an error event and a failed turn.
    void reportStartFailure(AgentSession& session, const RunnerError& error);

    ProcessReaper& m_reaper;
    Clock& m_clock;
    std::unique_ptr<AgentRunner> m_runner;
    /// The conversation `m_runner` serves.
    QPointer<AgentSession> m_servedSession;
};

} // namespace Orv
