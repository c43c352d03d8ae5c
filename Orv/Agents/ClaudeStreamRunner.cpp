// SPDX-License-Identifier: GPL-3.0-or-later
#include "Agents/ClaudeStreamRunner.h"

#include "Agents/AgentProcessLaunch.h"
#include "Agents/AgentToolLocation.h"
#include "Agents/AgentsLogging.h"
#include "Core/Async/Clock.h"
#include "Core/Process/ProcessReaper.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QStringDecoder>

#include <cerrno>
#include <cstring>
#include <utility>

namespace Orv {

using namespace Qt::StringLiterals;

namespace {

/// How much of the tool's standard error is kept to explain an unanswered
/// prompt.
constexpr qsizetype errorTailLimit = 2048;

// Judges the bytes on their own: a character cut off at their end counts as an error. The
// conversion to QString runs the decoder, so hasError has an answer only after it.
std::optional<QString> strictUtf8(const QByteArray& bytes) {
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

} // namespace

// Starts no process; that is left to start. The destructor still uses the reaper, so the reaper
// must outlive the runner.
ClaudeStreamRunner::ClaudeStreamRunner(Setup setup, AgentRunnerCallbacks callbacks,
                                       ProcessReaper& reaper, const Clock& clock, QObject* parent)
    : AgentRunner(parent)
    , m_setup(std::move(setup))
    , m_callbacks(std::move(callbacks))
    , m_reaper(reaper)
    , m_clock(clock)
    , m_output(clock) {}

ClaudeStreamRunner::~ClaudeStreamRunner() {
    if (!m_process)
        return;
    // Disconnected first, so the process cannot signal a runner that is going away; the reaper
    // then owns it.
    m_process->disconnect(this);
    m_reaper.adopt(std::move(m_process), sessionKey());
}

QString ClaudeStreamRunner::sessionKey() const {
    return m_setup.sessionUUID.toString(QUuid::WithoutBraces).toLower();
}

RunnerError::Texts ClaudeStreamRunner::errorTexts() {
    return {u"claude"_s, u"runner already started"_s};
}

QStringList ClaudeStreamRunner::arguments(const Setup& setup) {
    // Each option that takes a value is followed directly by it. The last two entries are such a
    // pair: the same session id either resumes a stored session or names a new one.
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
    // The line break ends the message. Compact JSON has none of its own, and those inside the
    // prompt are escaped, so a prompt of several lines still goes out as one line.
    return QJsonDocument(line).toJson(QJsonDocument::Compact) + '\n';
}

std::optional<RunnerError> ClaudeStreamRunner::start() {
    // Both stop and finishOutput clear m_running, so the runner can be started again after either.
    if (m_running)
        return RunnerError::alreadyRunning(errorTexts());
    // Looked up before anything is reset, so a missing tool leaves the earlier process and its
    // counts untouched.
    const std::optional<QString> executable = resolveClaudeExecutable();
    if (!executable)
        return RunnerError::cliNotFound(errorTexts());

    // A tool stopped earlier may still print: it finishes in the reaper.
    if (m_process) {
        m_process->disconnect(this);
        m_reaper.adopt(std::move(m_process), sessionKey());
    }
    // The buffers and counts belong to one process; left over, they would make finishOutput
    // misjudge which prompts were answered.
    m_output.clear();
    m_errorTail.clear();
    m_promptEnds.clear();
    m_bytesQueued = m_bytesWritten = 0;
    m_promptsWritten = m_completions = 0;

    auto process = std::make_unique<QProcess>();
    // Connected before the launch so that no early output or end is missed. The process stays in a
    // local until the launch succeeds, so m_process never holds one that failed to start.
    QProcess* raw = process.get();
    connect(raw, &QProcess::readyReadStandardOutput, this, &ClaudeStreamRunner::readOutput);
    connect(raw, &QProcess::readyReadStandardError, this, &ClaudeStreamRunner::readErrors);
    connect(raw, &QProcess::bytesWritten, this, &ClaudeStreamRunner::noteBytesWritten);
    connect(raw, &QProcess::finished, this, &ClaudeStreamRunner::finishOutput);
    connect(raw, &QProcess::errorOccurred, this, [this, raw](QProcess::ProcessError error) {
        // Other errors are not handled here: a failed launch is returned by start, and a crash
        // also ends in finished.
        if (error == QProcess::WriteError)
            failSend(raw->errorString());
    });
    if (const auto failure =
            launchAgentProcess(*raw, *executable, arguments(m_setup), m_setup.cwd)) {
        raw->disconnect(this);
        return RunnerError::launchFailed(errorTexts(), *failure);
    }
    m_process = std::move(process);
    m_running = true;
    m_inputOpen = true;
    return std::nullopt;
}

void ClaudeStreamRunner::send(const QString& prompt) {
    // Before the first start and after stop, a prompt is dropped without an error event.
    if (!m_inputOpen)
        return;
    const QByteArray line = inputLine(prompt);
    // The tool has ended: its input is a pipe without a reader.
    if (!m_process || m_process->state() != QProcess::Running) {
        failSend(QString::fromLocal8Bit(std::strerror(EPIPE)));
        return;
    }
    // A full count means only that QProcess has buffered the line; noteBytesWritten learns when it
    // has gone out.
    if (m_process->write(line) != line.size()) {
        failSend(m_process->errorString());
        return;
    }
    m_bytesQueued += line.size();
    // Marks where this prompt ends in the stream of all queued bytes. Prompts of 100 and 50 bytes
    // are marked 100 and 150; once 120 bytes are written, the first is out and the second still
    // waits.
    m_promptEnds.push_back(m_bytesQueued);
}

// Ends the input instead of killing the tool. The process stays connected, so its remaining
// answers are still delivered until it exits or start hands it to the reaper.
void ClaudeStreamRunner::stop() {
    if (m_inputOpen && m_process) {
        // Prompts already queued are still written before the input ends.
        m_process->closeWriteChannel();
    }
    m_inputOpen = false;
    m_running = false;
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
    // Drops the oldest bytes: 2000 held and 100 new make 2100, so the first 52 go.
    if (m_errorTail.size() > errorTailLimit)
        m_errorTail.remove(0, m_errorTail.size() - errorTailLimit);
    // A chunk that is not valid UTF-8 by itself is missing from the log but already kept in the
    // tail.
    if (const std::optional<QString> text = strictUtf8(chunk))
        qCInfo(lcAgentRunners).noquote() << u"orv claude stderr: "_s + *text;
}

void ClaudeStreamRunner::deliverLines() {
    // A callback that runs an event loop of its own may bring more output:
    // it is only appended, and this loop delivers it in order.
    if (m_delivering)
        return;
    m_delivering = true;
    while (std::optional<ClaudeStreamDecoder::Item> item = m_output.next()) {
        // False means that a callback deleted the runner, so not even m_delivering may be reset.
        if (!deliverItem(*item))
            return;
    }
    m_delivering = false;
}

bool ClaudeStreamRunner::deliverItem(const ClaudeStreamDecoder::Item& item) {
    // A callback may delete the runner; the pointer then turns null, and the result tells the
    // caller to touch no member.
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
        // Counted before the callback, so if the callback runs an event loop and the tool ends
        // meanwhile, this turn already counts as answered.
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
    // One report may complete several prompts or none, as it counts bytes and knows nothing of
    // prompts.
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
    // Failures that pile up before delivery wait in this list and share the one call queued for
    // the first.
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
        // Taken off the list before the callback, so a nested delivery cannot report it again.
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
    // Fills the error tail with the last output, which unansweredMessage may need below.
    readErrors();
    m_output.append(m_process->readAllStandardOutput());
    const auto deliver = [this](const ClaudeStreamDecoder::Item& item) {
        return deliverItem(item);
    };
    // The order of the two tests matters: once a callback has deleted the runner, m_process must
    // not be read.
    if (!m_output.finish(deliver) || !m_process)
        return;
    // Prompts still waiting to be written when the tool ended never reached
    // it.
    if (!m_promptEnds.empty())
        failSend(QString::fromLocal8Bit(std::strerror(EPIPE)));
    // Called directly so that failures arrive before onClose. A call still queued from failSend
    // later finds the list empty and does nothing.
    deliverSendFailures();
    if (!self)
        return;
    // Three prompts written and two completions leave one unanswered. A single error stands for
    // the whole shortfall, however large, and the count is levelled first so that it is reported
    // once.
    if (m_completions < m_promptsWritten && m_callbacks.onEvent) {
        m_completions = m_promptsWritten;
        m_callbacks.onEvent(
            AgentEvent::make(AgentEvent::StreamError{unansweredMessage(), m_clock.now()}));
        if (!self)
            return;
    }
    // QProcess is inside its own signal: it goes on a later turn.
    m_process->disconnect(this);
    // Releasing leaves m_process null, so a later readOutput or readErrors returns at once.
    m_process.release()->deleteLater();
    m_running = false;
    // Comes last, with m_process null and m_running false, so the callback may call start; no
    // member is touched after it.
    if (m_callbacks.onClose)
        m_callbacks.onClose();
}

QString ClaudeStreamRunner::unansweredMessage() const {
    // Start at a whole character: the tail may have been cut inside one.
    qsizetype start = 0;
    // The later bytes of a UTF-8 character have the top bits 10, which the mask 0xC0 isolates. A
    // tail beginning 0xA9 0x20 skips the first byte, as it masks to 0x80, and starts at the
    // second.
    while (start < m_errorTail.size() && (static_cast<uchar>(m_errorTail[start]) & 0xC0) == 0x80)
        ++start;
    const QString tail = QString::fromUtf8(m_errorTail.mid(start)).trimmed();
    if (!tail.isEmpty())
        return tail;
    // Reads the process, so finishOutput must call this before it releases m_process.
    return u"claude exited with status "_s + QString::number(m_process->exitCode());
}

} // namespace Orv
