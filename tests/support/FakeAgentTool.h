// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Drives tests/fixtures/orv-fake-agent, the stand-in for the agent tools (its
// script format is described at the top of that file). Link
// OrvFakeAgentTool to get the program's path.

#include "ScopedEnvironmentVariable.h"

#include <QByteArray>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonDocument>
#include <QList>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <optional>
#include <signal.h>

namespace Orv::Testing {

/// Runs the event loop (deferred deletes too) until `done()` holds, at most
/// `timeoutMs` (20 s unless a wait moves far more data): whether it holds.
/// For waits on child processes, whose pace a test does not set.
template <typename Done>
bool waitUntil(Done done, int timeoutMs = 20000) {
    QDeadlineTimer deadline(timeoutMs);
    while (!done() && !deadline.hasExpired())
        QTest::qWait(5);
    return done();
}

/// Script lines that play one answered turn of the `claude` tool: the
/// assistant's `text` (plain, no JSON escapes needed) and the turn's end.
inline QByteArray claudeAnswerLines(const QByteArray& text) {
    return R"(out {"type":"assistant","message":{"role":"assistant","content":[{"type":"text","text":")" +
           text + R"("}]}}\n)" + "\n" +
           R"(out {"type":"result","subtype":"success","stop_reason":"end_turn"}\n)" + "\n";
}

/// One fake agent tool for one test: a private folder for its script and
/// records, named by ORV_FAKE_AGENT_DIR, and the tool's variable (such as
/// "ORV_CLAUDE_PATH") pointing at the fake, both for as long as it lives.
class FakeAgentTool {
public:
    explicit FakeAgentTool(const char* toolVariable)
        : m_folderVariable("ORV_FAKE_AGENT_DIR", m_folder.path().toUtf8())
        , m_toolVariable(toolVariable, QByteArray(ORV_FAKE_AGENT)) {}

    /// A run that was stopped goes on to its reaper and still writes its
    /// last records ("stdin-eof", "exit"); removing the folder meanwhile
    /// fails on them. So the folder goes only once every run has ended.
    ~FakeAgentTool() {
        waitUntil([this] { return everyRunEnded(); });
    }

    FakeAgentTool(const FakeAgentTool&) = delete;
    FakeAgentTool& operator=(const FakeAgentTool&) = delete;

    /// The fake's executable.
    static QString executable() { return QStringLiteral(ORV_FAKE_AGENT); }

    /// The folder of its script and records.
    QString folder() const { return m_folder.path(); }

    /// Sets the script every run plays (`run` 0) or that run `run` plays.
    void setScript(const QByteArray& script, int run = 0) const {
        const QString name =
            run == 0 ? QStringLiteral("script") : QStringLiteral("script-") + QString::number(run);
        QFile file(m_folder.filePath(name));
        if (!file.open(QIODevice::WriteOnly) || file.write(script) != script.size())
            qFatal("cannot write the fake agent's script");
    }

    /// Whether run `run` has started (its records exist).
    bool hasRun(int run = 1) const { return QFile::exists(record(run, "pid")); }

    /// The bytes of one record of run `run` ("stdin", "signals" …); empty
    /// when it was not written.
    QByteArray read(int run, const char* name) const {
        QFile file(record(run, name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    /// The arguments run `run` got, after the program's name.
    QStringList arguments(int run = 1) const {
        QStringList list;
        for (const QByteArray& argument : splitEnded(read(run, "argv"), '\0'))
            list << QString::fromUtf8(argument);
        return list;
    }

    /// The argument run `run` got after `option`; "" when there is none.
    QString argumentAfter(int run, const QString& option) const {
        const QStringList list = arguments(run);
        const qsizetype at = list.indexOf(option);
        return at < 0 || at + 1 >= list.size() ? QString() : list.at(at + 1);
    }

    /// The prompts run `run` read as the `claude` tool's JSON input lines, in
    /// order.
    QStringList claudePrompts(int run = 1) const {
        QStringList prompts;
        for (const QByteArray& line : inputLines(run))
            prompts << QJsonDocument::fromJson(
                           line)[QStringLiteral("message")][QStringLiteral("content")]
                           .toString();
        return prompts;
    }

    /// When the record `name` of run `run` was last written ("pid" as it
    /// started, "exit" as it ended); invalid when it was not.
    QDateTime writtenAt(int run, const char* name) const {
        return QFileInfo(record(run, name)).fileTime(QFileDevice::FileModificationTime);
    }

    /// Whether run `run` saw the end of its standard input.
    bool inputEnded(int run = 1) const { return QFile::exists(record(run, "stdin-eof")); }

    /// How many runs have started so far.
    int runsStarted() const {
        int runs = 0;
        while (hasRun(runs + 1))
            ++runs;
        return runs;
    }

    /// How many runs started while another run of the same conversation
    /// (the argument after "--resume" or "--session-id") was still running.
    int overlappingRuns() const {
        int overlapping = 0;
        for (int run = 1; hasRun(run); ++run)
            overlapping += QFile::exists(record(run, "overlapped")) ? 1 : 0;
        return overlapping;
    }

    /// Its environment, by name.
    QHash<QByteArray, QByteArray> environment(int run = 1) const {
        QHash<QByteArray, QByteArray> variables;
        for (const QByteArray& entry : splitEnded(read(run, "environ"), '\0')) {
            const qsizetype equals = entry.indexOf('=');
            variables.insert(entry.left(equals), entry.mid(equals + 1));
        }
        return variables;
    }

    /// Its working folder.
    QString workingFolder(int run = 1) const { return QString::fromUtf8(read(run, "cwd")); }

    /// The lines it read on standard input, each without its line feed.
    QList<QByteArray> inputLines(int run = 1) const { return splitEnded(read(run, "stdin"), '\n'); }

    /// Its process id; 0 before it ran.
    pid_t pid(int run = 1) const { return read(run, "pid").trimmed().toInt(); }

    /// The status it wrote just before exiting normally; none while it runs
    /// or when something ended it.
    std::optional<int> exitMark(int run = 1) const {
        const QByteArray mark = read(run, "exit");
        return mark.isEmpty() ? std::nullopt : std::optional(mark.trimmed().toInt());
    }

    /// The signals it caught, in order (it exits on the first one).
    QList<int> signalsCaught(int run = 1) const {
        QList<int> numbers;
        for (const QByteArray& line : splitEnded(read(run, "signals"), '\n'))
            numbers << line.toInt();
        return numbers;
    }

    /// Whether every run started so far has ended: wrote its exit status,
    /// caught a signal, or is gone. Its records are complete only then.
    bool everyRunEnded() const {
        for (int run = 1; hasRun(run); ++run) {
            if (!exitMark(run) && signalsCaught(run).isEmpty() && processExists(pid(run)))
                return false;
        }
        return true;
    }

    /// Whether a process of that id exists at all, a zombie included.
    static bool processExists(pid_t pid) { return pid > 0 && ::kill(pid, 0) == 0; }

private:
    QString record(int run, const char* name) const {
        return m_folder.filePath(QStringLiteral("run-") + QString::number(run) + u'/' +
                                 QString::fromLatin1(name));
    }

    static QList<QByteArray> splitEnded(const QByteArray& bytes, char end) {
        QList<QByteArray> parts = bytes.split(end);
        if (!parts.isEmpty() && parts.constLast().isEmpty())
            parts.removeLast();
        return parts;
    }

    QTemporaryDir m_folder;
    ScopedEnvironmentVariable m_folderVariable;
    ScopedEnvironmentVariable m_toolVariable;
};

} // namespace Orv::Testing
