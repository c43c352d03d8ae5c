// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Agents/Runners/AgentRunner.h"
#include "Agents/Runners/ErrorTail.h"
#include "Agents/Runners/LineCutter.h"
#include "Agents/WorkspaceCWD.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QProcess>
#include <QStringList>
#include <QUuid>

#include <functional>
#include <memory>
#include <optional>

namespace Orv {

class Clock;
class ProcessReaper;

/// What the `codex` and `grok` runners share: one non-interactive tool
/// process per prompt, started with an argument list, its input the null
/// device, in the agents' environment and working folder. Its standard
/// output is cut into lines (bad UTF-8 bytes read as U+FFFD) and each line
/// decoded as it comes; the end of its standard error (`ErrorTail`) is kept
/// for the run's failure message.
///
/// A run ends only when its process has finished: everything still buffered
/// on both channels is read and decoded first, then the tool's own end steps
/// run, then a `streamError` for a non-zero status (the trimmed end of
/// standard error, else "TOOL exited with status N"; for a child ended by a
/// signal, the signal's number) or the tool's `completion`, then `onClose`.
/// An output line longer than `LineCutter`'s limit ends the run at once
/// instead: one `streamError` ("TOOL output line too long"), then `onClose`;
/// the tool is asked to terminate and left to the reaper.
///
/// Each run keeps its own process, buffers and flags. `stop()` asks the
/// run's tool to terminate and makes the runner idle at once; what the
/// stopped run prints from then on is read and dropped, and it still ends
/// with its status and `onClose` unless a new prompt comes first: the
/// stopped run is then no longer the latest, its end is dropped whole and
/// its tool is left to the reaper. A dropped runner kills nothing: a live
/// tool goes to the reaper too. Main thread.
class AgentExecRunner : public AgentRunner {
    Q_OBJECT
public:
    /// What every run is started with.
    struct Setup {
        /// The conversation's session id.
        QUuid sessionUUID;
        /// The working folder of every run. None stands for the launcher's
        /// folder when `WorkspaceCWD::launcherDefault()` refused it: every
        /// prompt then fails with `launchFailed` naming the folder.
        std::optional<WorkspaceCWD> cwd;
        /// The model id handed to the tool.
        QString modelID;
    };

    /// Hands a live tool to the reaper; kills nothing.
    ~AgentExecRunner() override;

    /// Only checks that the tool can be found (`cliNotFound` when not);
    /// starts nothing and may be called any number of times.
    std::optional<RunnerError> start() override;

    /// Starts one run for `prompt`. Every failure arrives on a later turn as
    /// a `streamError` (the busy text while a run is in progress, the
    /// not-found or launch failure), without `onClose`.
    void send(const QString& prompt) override;

    /// Asks a run in progress to terminate; the runner is idle at once.
    void stop() override;

    /// Whether a run is in progress: started, neither stopped nor ended.
    bool isRunning() const;

    /// What the runs are started with.
    const Setup& setup() const { return m_setup; }

protected:
    /// One run: the tool's process, the output not yet cut into lines, the
    /// standard error, and what the tool's decoder keeps (in a subclass).
    struct Run {
        virtual ~Run() = default;
        /// The arguments the tool is started with.
        QStringList arguments;
        std::unique_ptr<QProcess> process;
        LineCutter output;
        ErrorTail errors;
        /// `stop()` asked the tool to terminate.
        bool stopped = false;
        /// A newer prompt or the runner's end took the run's place: nothing
        /// more of it is decoded.
        bool retired = false;
    };

    /// How one tool is found and named.
    struct Tool {
        /// The wording of its failures.
        RunnerError::Texts texts;
        /// Finds its executable (one of the `resolve…Executable` functions).
        std::function<std::optional<QString>()> resolve;
    };

    AgentExecRunner(Tool tool, Setup setup, AgentRunnerCallbacks callbacks, ProcessReaper& reaper,
                    const Clock& clock, QObject* parent);

    /// A new run of `prompt`, with its arguments set; none, with the cause
    /// in `failure`, when it cannot be prepared.
    virtual std::unique_ptr<Run> newRun(const QString& prompt, QString& failure) = 0;

    /// Decodes one output line (without its line feed) of `run` and
    /// delivers what it gives. False when a callback destroyed the runner.
    virtual bool decodeLine(Run& run, const QByteArray& line) = 0;

    /// The tool's own steps once the output is decoded, before the status
    /// is looked at. False when a callback destroyed the runner.
    virtual bool finishOutput(Run& run) = 0;

    /// Whether a successful `run` ends with a plain `completion`.
    virtual bool completesOnSuccess(const Run& run) const = 0;

    /// Calls `onEvent`; false when the callback destroyed the runner.
    bool deliver(const AgentEvent& event);
    /// Calls `onPartialDelta`; false when the callback destroyed the runner.
    bool deliver(const PartialTextDelta& delta);
    /// The clock's reading, for the events' times.
    QDateTime now() const;

private:
    void fail(const QString& message);
    void retireLatest();
    void readOutput(QProcess* process);
    void readErrors(QProcess* process);
    bool decodeLines(Run& run);
    void endWithLongLine();
    bool deliverLongLineEnd();
    void handleTermination(QProcess* process);

    Tool m_tool;
    Setup m_setup;
    AgentRunnerCallbacks m_callbacks;
    ProcessReaper& m_reaper;
    const Clock& m_clock;
    /// The latest run, until its end has been handled. A run stopped and
    /// then followed by a new prompt is retired, its tool handed to the
    /// reaper. Shared so that a run being decoded outlives its retirement.
    std::shared_ptr<Run> m_latest;
};

} // namespace Orv
