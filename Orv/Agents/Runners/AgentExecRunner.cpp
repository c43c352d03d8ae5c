// SPDX-License-Identifier: GPL-3.0-or-later
#include "Agents/Runners/AgentExecRunner.h"

#include "Agents/Runners/AgentProcessLaunch.h"
#include "Agents/Runners/ValidUtf8.h"
#include "Core/Async/Clock.h"
#include "Core/Process/ProcessReaper.h"

#include <QPointer>

#include <utility>

namespace Orv {

using namespace Qt::StringLiterals;

AgentExecRunner::AgentExecRunner(Tool tool, Setup setup, AgentRunnerCallbacks callbacks,
                                 ProcessReaper& reaper, const Clock& clock, QObject* parent)
    : AgentRunner(parent)
    , m_tool(std::move(tool))
    , m_setup(std::move(setup))
    , m_callbacks(std::move(callbacks))
    , m_reaper(reaper)
    , m_clock(clock) {}

AgentExecRunner::~AgentExecRunner() {
    retireLatest();
}

std::optional<RunnerError> AgentExecRunner::start() {
    if (!m_tool.resolve())
        return RunnerError::cliNotFound(m_tool.texts);
    return std::nullopt;
}

bool AgentExecRunner::isRunning() const {
    return m_latest && !m_latest->stopped;
}

void AgentExecRunner::send(const QString& prompt) {
    if (isRunning()) {
        fail(RunnerError::alreadyRunning(m_tool.texts).localizedDescription());
        return;
    }
    // A stopped run that has not ended yet is no longer the latest: its end
    // must not reach the turn this prompt opens.
    retireLatest();

    const std::optional<QString> executable = m_tool.resolve();
    if (!executable) {
        fail(RunnerError::cliNotFound(m_tool.texts).localizedDescription());
        return;
    }
    QString failure;
    std::unique_ptr<Run> run = newRun(prompt, failure);
    if (!run) {
        fail(RunnerError::launchFailed(m_tool.texts, failure).localizedDescription());
        return;
    }

    run->process = std::make_unique<QProcess>();
    QProcess* process = run->process.get();
    process->setStandardInputFile(QProcess::nullDevice());
    connect(process, &QProcess::readyReadStandardOutput, this,
            [this, process] { readOutput(process); });
    connect(process, &QProcess::readyReadStandardError, this,
            [this, process] { readErrors(process); });
    connect(process, &QProcess::finished, this, [this, process] { handleTermination(process); });
    if (const auto cause = launchAgentProcess(*process, *executable, run->arguments, m_setup.cwd)) {
        process->disconnect(this);
        fail(RunnerError::launchFailed(m_tool.texts, *cause).localizedDescription());
        return;
    }
    m_latest = std::move(run);
}

void AgentExecRunner::stop() {
    if (!isRunning())
        return;
    m_latest->stopped = true;
    m_reaper.terminate(*m_latest->process);
}

bool AgentExecRunner::deliver(const AgentEvent& event) {
    const QPointer<AgentExecRunner> self(this);
    if (m_callbacks.onEvent)
        m_callbacks.onEvent(event);
    return !self.isNull();
}

bool AgentExecRunner::deliver(const PartialTextDelta& delta) {
    const QPointer<AgentExecRunner> self(this);
    if (m_callbacks.onPartialDelta)
        m_callbacks.onPartialDelta(delta);
    return !self.isNull();
}

QDateTime AgentExecRunner::now() const {
    return m_clock.now();
}

void AgentExecRunner::fail(const QString& message) {
    // Callbacks never come from inside send(): the owner may still be
    // setting up the turn.
    const AgentEvent event = AgentEvent::make(AgentEvent::StreamError{message, now()});
    QMetaObject::invokeMethod(
        this, [this, event] { deliver(event); }, Qt::QueuedConnection);
}

void AgentExecRunner::retireLatest() {
    if (!m_latest)
        return;
    const std::shared_ptr<Run> run = std::move(m_latest);
    run->retired = true;
    run->process->disconnect(this);
    m_reaper.adopt(std::move(run->process));
}

void AgentExecRunner::readOutput(QProcess* process) {
    const std::shared_ptr<Run> run = m_latest;
    if (!run || run->process.get() != process)
        return;
    const QByteArray chunk = process->readAllStandardOutput();
    // A stopped run's output is read away unread.
    if (run->stopped)
        return;
    run->output.append(chunk);
    decodeLines(*run);
}

void AgentExecRunner::readErrors(QProcess* process) {
    if (!m_latest || m_latest->process.get() != process)
        return;
    m_latest->errors.append(process->readAllStandardError());
}

bool AgentExecRunner::decodeLines(Run& run) {
    while (!run.retired && !run.stopped) {
        const std::optional<QByteArrayView> line = run.output.nextLine();
        if (run.output.takeOverflow()) {
            endWithLongLine();
            return false;
        }
        if (!line)
            break;
        if (!decodeLine(run, validUtf8(line->toByteArray())))
            return false;
    }
    return true;
}

void AgentExecRunner::endWithLongLine() {
    // The run ends here; its tool, asked to stop, finishes in the reaper.
    const std::shared_ptr<Run> run = m_latest;
    m_reaper.terminate(*run->process);
    retireLatest();
    if (deliverLongLineEnd() && m_callbacks.onClose)
        m_callbacks.onClose();
}

bool AgentExecRunner::deliverLongLineEnd() {
    return deliver(AgentEvent::make(
        AgentEvent::StreamError{m_tool.texts.toolName + u" output line too long"_s, now()}));
}

void AgentExecRunner::handleTermination(QProcess* process) {
    // Only the latest run ends a turn; an older one's end is dropped whole.
    if (!m_latest || m_latest->process.get() != process)
        return;
    // The runner is idle from here on, as the turn's last events go out.
    const std::shared_ptr<Run> run = std::move(m_latest);
    run->process.release();
    process->disconnect(this);
    process->deleteLater(); // it is inside its own signal
    const bool failed = process->exitStatus() != QProcess::NormalExit || process->exitCode() != 0;
    // For a child ended by a signal, QProcess gives the signal's number.
    const int status = process->exitCode();

    // Everything the run printed is decoded before its end is handled, so
    // no line of it arrives after onClose; a stopped run's is dropped.
    run->errors.append(process->readAllStandardError());
    const QByteArray output = process->readAllStandardOutput();
    if (!run->stopped) {
        run->output.append(output);
        const QPointer<AgentExecRunner> self(this);
        bool tooLong = false;
        const auto decode = [this, &run, &tooLong](QByteArrayView line) {
            tooLong = tooLong || run->output.takeOverflow();
            return !tooLong && decodeLine(*run, validUtf8(line.toByteArray()));
        };
        run->output.drain(decode, decode);
        if (!self)
            return;
        if (tooLong || run->output.takeOverflow()) {
            if (deliverLongLineEnd() && m_callbacks.onClose)
                m_callbacks.onClose();
            return;
        }
        if (!finishOutput(*run))
            return;
    }
    if (failed) {
        QString message = run->errors.text();
        if (message.isEmpty())
            message = m_tool.texts.toolName + u" exited with status "_s + QString::number(status);
        if (!deliver(AgentEvent::make(AgentEvent::StreamError{message, now()})))
            return;
    } else if (completesOnSuccess(*run)) {
        const AgentEvent completion = AgentEvent::make(AgentEvent::Completion{
            u"completed"_s, std::nullopt, std::nullopt, std::nullopt, std::nullopt});
        if (!deliver(completion))
            return;
    }
    if (m_callbacks.onClose)
        m_callbacks.onClose();
}

} // namespace Orv
