// SPDX-License-Identifier: GPL-3.0-or-later
#include "Agents/Runners/ClaudeStreamRunner.h"

#include "Agents/AgentsLogging.h"
#include "Agents/Runners/AgentProcessLaunch.h"
#include "Agents/Setup/AgentToolLocation.h"
#include "Core/Async/Clock.h"
#include "Core/Process/ProcessReaper.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>

#include <cerrno>
#include <cstring>
#include <utility>

namespace Orv {

using namespace Qt::StringLiterals;

ClaudeStreamRunner::ClaudeStreamRunner(Setup setup, AgentRunnerCallbacks callbacks,
                                       ProcessReaper& reaper, const Clock& clock, QObject* parent)
    : AgentRunner(parent)
    , m_setup(std::move(setup))
    , m_callbacks(std::move(callbacks))
    , m_reaper(reaper)
    , m_clock(clock)
    , m_output(clock)
    , m_errorLog(u"orv claude stderr: "_s) {}

ClaudeStreamRunner::~ClaudeStreamRunner() {
    handOverToReaper();
}

void ClaudeStreamRunner::handOverToReaper() {
    if (!m_process)
        return;
    m_process->disconnect(this);
    m_reaper.adopt(std::move(m_process), sessionKey());
    m_errorLog.finish();
}

QString ClaudeStreamRunner::sessionKey() const {
    return m_setup.sessionUUID.toString(QUuid::WithoutBraces).toLower();
}

RunnerError::Texts ClaudeStreamRunner::errorTexts() {
    return {u"claude"_s, u"runner already started"_s,
            AgentToolLocation::claude().environmentVariable};
}

QStringList ClaudeStreamRunner::arguments(const Setup& setup) {
    return {
        u"--print"_s,
        u"--verbose"_s,
        u"--output-format"_s,
        u"stream-json"_s,
        u"--input-format"_s,
        u"stream-json"_s,
        u"--include-partial-messages"_s,
        u"--replay-user-messages"_s,
        u"--agent"_s,
        setup.agentName,
        u"--model"_s,
        setup.modelID,
        u"--setting-sources"_s,
        u"user"_s,
        u"--permission-mode"_s,
        u"bypassPermissions"_s,
        setup.resumeExisting ? u"--resume"_s : u"--session-id"_s,
        setup.sessionUUID.toString(QUuid::WithoutBraces).toLower(),
    };
}

QByteArray ClaudeStreamRunner::inputLine(const QString& prompt) {
    const QJsonObject message{{u"role"_s, u"user"_s}, {u"content"_s, prompt}};
    const QJsonObject line{{u"type"_s, u"user"_s}, {u"message"_s, message}};
    return QJsonDocument(line).toJson(QJsonDocument::Compact) + '\n';
}

std::optional<RunnerError> ClaudeStreamRunner::start() {
    if (m_running)
        return RunnerError::alreadyRunning(errorTexts());
    const std::optional<QString> executable = resolveClaudeExecutable();
    if (!executable)
        return RunnerError::cliNotFound(errorTexts());

    // A tool that ended by itself has gone; one still printing finishes in
    // the reaper.
    handOverToReaper();
    m_output.clear();
    m_errorTail.clear();
    m_promptEnds.clear();
    m_bytesQueued = m_bytesWritten = 0;
    m_promptsWritten = m_completions = 0;

    // Another tool of this conversation may still be writing its transcript:
    // one another owner (the chat viewer, a launcher tab) still works with, or
    // one dropped and finishing in the reaper. A second one on the same
    // session would interleave with it, so the launch waits until it ended.
    if (m_setup.cwd && m_reaper.isAlive(sessionKey())) {
        m_executable = *executable;
        m_toldOfOtherTool = false;
        m_waitForReaper = connect(&m_reaper, &ProcessReaper::ended, this,
                                  &ClaudeStreamRunner::launchOnceReaped, Qt::QueuedConnection);
        m_running = true;
        m_inputOpen = true;
        return std::nullopt;
    }
    if (const std::optional<QString> failure = launch(*executable))
        return RunnerError::launchFailed(errorTexts(), *failure);
    m_running = true;
    m_inputOpen = true;
    return std::nullopt;
}

std::optional<QString> ClaudeStreamRunner::launch(const QString& executable) {
    auto process = std::make_unique<QProcess>();
    QProcess* raw = process.get();
    // Recorded before this runner's own handlers, so the record has let the
    // tool go by the time its end reaches the owner.
    m_reaper.hold(*raw, sessionKey());
    connect(raw, &QProcess::readyReadStandardOutput, this, &ClaudeStreamRunner::readOutput);
    connect(raw, &QProcess::readyReadStandardError, this, &ClaudeStreamRunner::readErrors);
    connect(raw, &QProcess::bytesWritten, this, &ClaudeStreamRunner::noteBytesWritten);
    connect(raw, &QProcess::finished, this, &ClaudeStreamRunner::finishOutput);
    connect(raw, &QProcess::errorOccurred, this, [this, raw](QProcess::ProcessError error) {
        if (error == QProcess::WriteError)
            failSend(raw->errorString());
    });
    if (auto failure = launchAgentProcess(*raw, executable, arguments(m_setup), m_setup.cwd)) {
        raw->disconnect(this);
        return failure;
    }
    m_process = std::move(process);
    return std::nullopt;
}

bool ClaudeStreamRunner::isWaitingForReaper() const {
    return static_cast<bool>(m_waitForReaper);
}

void ClaudeStreamRunner::dropReaperWait() {
    disconnect(m_waitForReaper);
    m_waitForReaper = {};
    m_queuedPrompts.clear();
}

void ClaudeStreamRunner::launchOnceReaped(const QString& key) {
    // Another tool of the same conversation may still be finishing.
    if (!isWaitingForReaper() || key != sessionKey() || m_reaper.isAlive(key))
        return;
    const QStringList prompts = std::exchange(m_queuedPrompts, {});
    dropReaperWait();
    if (const std::optional<QString> failure = launch(m_executable)) {
        m_running = false;
        m_inputOpen = false;
        const QPointer<ClaudeStreamRunner> self(this);
        if (m_callbacks.onEvent)
            m_callbacks.onEvent(AgentEvent::make(AgentEvent::StreamError{
                RunnerError::launchFailed(errorTexts(), *failure).localizedDescription(),
                m_clock.now()}));
        if (self && m_callbacks.onClose)
            m_callbacks.onClose();
        return;
    }
    for (const QString& prompt : prompts)
        send(prompt);
}

void ClaudeStreamRunner::send(const QString& prompt) {
    if (!m_inputOpen)
        return;
    if (isWaitingForReaper()) {
        m_queuedPrompts << prompt;
        // A tool dropped here ends by itself in a moment; one another window
        // still works with can keep the prompt waiting for long: say so.
        if (!m_toldOfOtherTool && m_reaper.isHeld(sessionKey())) {
            m_toldOfOtherTool = true;
            QMetaObject::invokeMethod(this, &ClaudeStreamRunner::tellOfOtherTool,
                                      Qt::QueuedConnection);
        }
        return;
    }
    const QByteArray line = inputLine(prompt);
    // The tool has ended: its input is a pipe without a reader.
    if (!m_process || m_process->state() != QProcess::Running) {
        failSend(QString::fromLocal8Bit(std::strerror(EPIPE)));
        return;
    }
    if (m_process->write(line) != line.size()) {
        failSend(m_process->errorString());
        return;
    }
    m_bytesQueued += line.size();
    m_promptEnds.push_back(m_bytesQueued);
}

void ClaudeStreamRunner::stop() {
    const bool wasRunning = m_running;
    // A launch still waiting for the reaper never happens: no tool was
    // started, so none ends with an `onClose`.
    dropReaperWait();
    if (m_inputOpen && m_process) {
        // Prompts already queued are still written before the input ends.
        m_process->closeWriteChannel();
    }
    m_inputOpen = false;
    m_running = false;
    if (!wasRunning || !m_process)
        return;
    // The tool finishes its work by itself; what it prints from now on is
    // read away by the reaper and reaches no one, nor does what was read and
    // not yet delivered.
    handOverToReaper();
    m_output.clear();
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (m_callbacks.onClose)
                m_callbacks.onClose();
        },
        Qt::QueuedConnection);
}

QString ClaudeStreamRunner::otherToolText() {
    return u"This conversation is open in another Orv window, where claude still works on it; "
           u"the prompt is sent once that ends."_s;
}

void ClaudeStreamRunner::tellOfOtherTool() {
    if (isWaitingForReaper() && m_callbacks.onEvent)
        m_callbacks.onEvent(
            AgentEvent::make(AgentEvent::StreamError{otherToolText(), m_clock.now()}));
}

void ClaudeStreamRunner::readOutput() {
    if (!m_process)
        return;
    m_output.append(m_process->readAllStandardOutput());
    deliverLines();
}

void ClaudeStreamRunner::readErrors() {
    if (!m_process)
        return;
    const QByteArray chunk = m_process->readAllStandardError();
    if (chunk.isEmpty())
        return;
    m_errorTail.append(chunk);
    m_errorLog.append(chunk);
}

void ClaudeStreamRunner::deliverLines() {
    // A callback that runs an event loop of its own may bring more output:
    // it is only appended, and this loop delivers it in order.
    if (m_delivering)
        return;
    m_delivering = true;
    for (;;) {
        const std::optional<ClaudeStreamDecoder::Item> item = m_output.next();
        if (m_output.takeOverflow()) {
            m_delivering = false;
            endWithLongLine();
            return;
        }
        if (!item)
            break;
        if (!deliverItem(*item))
            return;
    }
    m_delivering = false;
}

void ClaudeStreamRunner::endWithLongLine() {
    // The tool's work ends here: it is asked to stop and finishes in the
    // reaper.
    if (m_process)
        m_reaper.terminate(*m_process);
    handOverToReaper();
    m_running = false;
    m_inputOpen = false;
    m_sendFailures.clear();
    const QPointer<ClaudeStreamRunner> self(this);
    if (m_callbacks.onEvent)
        m_callbacks.onEvent(AgentEvent::make(
            AgentEvent::StreamError{u"claude output line too long"_s, m_clock.now()}));
    if (self && m_callbacks.onClose)
        m_callbacks.onClose();
}

bool ClaudeStreamRunner::deliverItem(const ClaudeStreamDecoder::Item& item) {
    const QPointer<ClaudeStreamRunner> self(this);
    if (item.delta) {
        if (m_callbacks.onPartialDelta)
            m_callbacks.onPartialDelta(*item.delta);
    } else {
        deliverEvents(item.events);
    }
    return !self.isNull();
}

void ClaudeStreamRunner::deliverEvents(const QList<AgentEvent>& events) {
    const QPointer<ClaudeStreamRunner> self(this);
    for (const AgentEvent& event : events) {
        if (event.is<AgentEvent::Completion>())
            ++m_completions;
        if (m_callbacks.onEvent)
            m_callbacks.onEvent(event);
        if (!self)
            return;
    }
}

void ClaudeStreamRunner::noteBytesWritten(qint64 count) {
    m_bytesWritten += count;
    while (!m_promptEnds.empty() && m_promptEnds.front() <= m_bytesWritten) {
        m_promptEnds.pop_front();
        ++m_promptsWritten;
    }
}

void ClaudeStreamRunner::failSend(const QString& description) {
    qCWarning(lcAgentRunners).noquote() << u"orv claude stdin write failed: "_s + description;
    // The prompts that were still waiting are lost with this one.
    m_bytesQueued = m_bytesWritten;
    m_promptEnds.clear();
    m_sendFailures << u"failed to send prompt to claude: "_s + description;
    // Never from inside send(): on a later turn, unless the end of the
    // output delivers it first.
    if (m_sendFailures.size() == 1)
        QMetaObject::invokeMethod(this, &ClaudeStreamRunner::deliverSendFailures,
                                  Qt::QueuedConnection);
}

void ClaudeStreamRunner::deliverSendFailures() {
    const QPointer<ClaudeStreamRunner> self(this);
    while (!m_sendFailures.isEmpty()) {
        const QString message = m_sendFailures.takeFirst();
        if (m_callbacks.onEvent)
            m_callbacks.onEvent(AgentEvent::make(AgentEvent::StreamError{message, m_clock.now()}));
        if (!self)
            return;
    }
}

void ClaudeStreamRunner::finishOutput() {
    if (!m_process)
        return;
    // What the tool printed last is read before its end is handled.
    const QPointer<ClaudeStreamRunner> self(this);
    readErrors();
    m_output.append(m_process->readAllStandardOutput());
    bool tooLong = false;
    const auto deliver = [this, &tooLong](const ClaudeStreamDecoder::Item& item) {
        tooLong = tooLong || m_output.takeOverflow();
        return !tooLong && deliverItem(item);
    };
    m_output.finish(deliver);
    if (!self || !m_process)
        return;
    if (tooLong || m_output.takeOverflow()) {
        endWithLongLine();
        return;
    }
    // Prompts still waiting to be written when the tool ended never reached
    // it.
    if (!m_promptEnds.empty())
        failSend(QString::fromLocal8Bit(std::strerror(EPIPE)));
    deliverSendFailures();
    if (!self)
        return;
    if (m_completions < m_promptsWritten && m_callbacks.onEvent) {
        m_completions = m_promptsWritten;
        m_callbacks.onEvent(
            AgentEvent::make(AgentEvent::StreamError{unansweredMessage(), m_clock.now()}));
        if (!self)
            return;
    }
    // QProcess is inside its own signal: it goes on a later turn.
    m_process->disconnect(this);
    m_process.release()->deleteLater();
    m_errorLog.finish();
    m_running = false;
    if (m_callbacks.onClose)
        m_callbacks.onClose();
}

QString ClaudeStreamRunner::unansweredMessage() const {
    const QString tail = m_errorTail.text();
    if (!tail.isEmpty())
        return tail;
    return u"claude exited with status "_s + QString::number(m_process->exitCode());
}

} // namespace Orv
