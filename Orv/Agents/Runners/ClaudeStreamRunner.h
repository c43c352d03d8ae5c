// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Agents/Runners/AgentRunner.h"
#include "Agents/Runners/ClaudeStreamDecoder.h"
#include "Agents/Runners/ErrorTail.h"
#include "Agents/Runners/StderrLog.h"
#include "Agents/WorkspaceCWD.h"

#include <QProcess>
#include <QStringList>
#include <QUuid>

#include <deque>
#include <memory>

namespace Orv {

class Clock;
class ProcessReaper;

/// Drives one long-lived `claude` process for one conversation: starts the
/// tool in its streaming JSON mode (never while another tool of the same
/// conversation is alive, see `start()`), writes each prompt to its input as one
/// JSON line and turns every line it prints into streamed fragments or
/// agent events. The tool keeps the conversation under `sessionUUID`, so a
/// later runner can resume it.
///
/// The tool's output is read on the main thread through QProcess, in order;
/// its standard error is logged a line at a time, at most 4 KB of it per
/// tool and with secrets masked (`StderrLog`, "orv claude stderr: "). When
/// the output ends with a prompt unanswered (fewer completions than prompts
/// written: the tool crashed, was refused or did not know the session), one
/// `streamError` says so before `onClose`: the end of the tool's standard
/// error, else its exit status. A prompt that cannot be written is logged
/// and also reported as a `streamError` on a later turn. An output line
/// longer than `LineCutter`'s limit ends the tool's work: one `streamError`
/// ("claude output line too long"), then `onClose`; the tool is asked to
/// terminate and left to the reaper. Main thread.
class ClaudeStreamRunner final : public AgentRunner {
    Q_OBJECT
public:
    /// What the tool is started with.
    struct Setup {
        /// The `claude` agent to talk to (an agent's `claudeAgentName`).
        QString agentName;
        /// The tool's session id for this conversation.
        QUuid sessionUUID;
        /// True: the tool continues its session `sessionUUID`; false: it
        /// starts a new one under that id.
        bool resumeExisting = false;
        /// The tool's working folder. None stands for the launcher's folder
        /// when `WorkspaceCWD::launcherDefault()` refused it: `start()` then
        /// fails with `launchFailed` naming the folder.
        std::optional<WorkspaceCWD> cwd;
        /// The model id handed to the tool.
        QString modelID;
    };

    /// A runner that has started nothing yet. `reaper` takes the tool of a
    /// runner dropped while it still runs; `clock` stamps the events. Both
    /// outlive the runner.
    ClaudeStreamRunner(Setup setup, AgentRunnerCallbacks callbacks, ProcessReaper& reaper,
                       const Clock& clock, QObject* parent = nullptr);
    /// Kills nothing: a tool still running goes to the reaper, which closes
    /// its input and lets it finish.
    ~ClaudeStreamRunner() override;

    /// The wording of this runner's failures: "failed to launch claude: …",
    /// "claude CLI not found", "runner already started".
    static RunnerError::Texts errorTexts();

    /// The tool's command line (without the executable) for `setup`.
    static QStringList arguments(const Setup& setup);

    /// The input line for `prompt`: a compact JSON object and one line feed.
    static QByteArray inputLine(const QString& prompt);

    /// Launches the tool (found by `resolveClaudeExecutable`) and waits until
    /// it has started: `alreadyRunning` while a tool runs, `cliNotFound`, or
    /// `launchFailed` when it could not be started.
    ///
    /// While another tool of this conversation is alive
    /// (`ProcessReaper::isAlive(sessionKey())`: one another owner's runner
    /// still holds, or a dropped one the reaper lets finish), that tool is
    /// still writing the transcript: the launch then waits until it ended, on
    /// a later turn, and `send()` queues the prompts meanwhile. The first
    /// prompt queued while another owner holds the tool brings one
    /// `streamError` (`otherToolText()`), on a later turn, so the turn does
    /// not seem to hang. A launch that fails after the wait arrives as a
    /// `streamError` with the `launchFailed` text, followed by `onClose`.
    /// A tool this runner launches is held in the reaper's record until it
    /// ends or is dropped.
    std::optional<RunnerError> start() override;

    /// Writes the prompt's input line in one write; does nothing before
    /// `start()` or after `stop()`. There is no busy check: the tool takes a
    /// prompt sent while it answers after the current one.
    void send(const QString& prompt) override;

    /// Closes the tool's input and sends no signal: the tool finishes by
    /// itself in the reaper, which reads its output away. `onClose` follows
    /// on a later turn; nothing else of that tool reaches the owner. A launch
    /// still waiting for the reaper is dropped with its queued prompts.
    void stop() override;

    /// Whether a tool was started (or waits to be launched) and neither
    /// stopped nor ended.
    bool isRunning() const { return m_running; }

    /// Whether the launch waits for the reaper to collect a dropped tool of
    /// this conversation.
    bool isWaitingForReaper() const;

    /// What a prompt's turn says while it waits for another owner's tool of
    /// the same conversation.
    static QString otherToolText();

    /// The conversation's key: `sessionUUID` in lower-case canonical text;
    /// the reaper knows a dropped runner's tool by it.
    QString sessionKey() const;

private:
    /// Starts the tool; the cause when it could not be started.
    std::optional<QString> launch(const QString& executable);
    void launchOnceReaped(const QString& key);
    void dropReaperWait();
    void tellOfOtherTool();
    void readOutput();
    void readErrors();
    void deliverLines();
    bool deliverItem(const ClaudeStreamDecoder::Item& item);
    void deliverEvents(const QList<AgentEvent>& events);
    void noteBytesWritten(qint64 count);
    void failSend(const QString& description);
    void deliverSendFailures();
    void finishOutput();
    void endWithLongLine();
    void handOverToReaper();
    QString unansweredMessage() const;

    Setup m_setup;
    AgentRunnerCallbacks m_callbacks;
    ProcessReaper& m_reaper;
    const Clock& m_clock;

    /// The tool, while its output may still come (also after `stop()`).
    std::unique_ptr<QProcess> m_process;
    /// A tool was started and has neither been stopped nor ended.
    bool m_running = false;
    /// The tool's input is open for prompts (stays set once the tool ends).
    bool m_inputOpen = false;
    ClaudeStreamDecoder m_output;
    bool m_delivering = false;
    /// The last bytes of the tool's standard error.
    ErrorTail m_errorTail;
    StderrLog m_errorLog;

    /// Where each prompt queued and not yet fully written ends, counted
    /// in bytes queued since the start.
    std::deque<qint64> m_promptEnds;
    qint64 m_bytesQueued = 0;
    qint64 m_bytesWritten = 0;
    int m_promptsWritten = 0;
    int m_completions = 0;
    /// Errors of prompts that could not be written, not yet delivered.
    QStringList m_sendFailures;

    /// Set while the launch waits for the reaper (`start()`).
    QMetaObject::Connection m_waitForReaper;
    /// The executable the waiting launch starts.
    QString m_executable;
    /// Prompts sent while the launch waits, in order.
    QStringList m_queuedPrompts;
    /// The wait's turn was told that another owner's tool holds it.
    bool m_toldOfOtherTool = false;
};

} // namespace Orv
