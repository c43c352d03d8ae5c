// SPDX-License-Identifier: GPL-3.0-or-later
#include "Core/Process/ProcessReaper.h"
#include "FakeAgentTool.h"
#include "OrvTest.h"
#include "Platform/fake/FakeClock.h"

#include <QFile>
#include <QSignalSpy>

#include <csignal>
#include <memory>
#include <unistd.h>

using namespace Qt::StringLiterals;
using Orv::FakeClock;
using Orv::ProcessReaper;
using Orv::Testing::FakeAgentTool;
using Orv::Testing::waitUntil;

namespace {

std::unique_ptr<QProcess> startFake() {
    auto process = std::make_unique<QProcess>();
    process->start(FakeAgentTool::executable(), {});
    if (!process->waitForStarted())
        qFatal("the fake agent tool did not start");
    return process;
}

// Whether `pid` is gone or only waits to be collected: a helper whose
// leader has ended belongs to whoever adopts orphans, which may be slow to.
bool hasEnded(pid_t pid) {
    QFile stat(u"/proc/%1/stat"_s.arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    const QByteArray fields = stat.readAll();
    // The state follows the command name's closing parenthesis.
    const qsizetype state = fields.lastIndexOf(')') + 2;
    return state < fields.size() && (fields[state] == 'Z' || fields[state] == 'X');
}

// Says it is ready once it only records signals, then waits a minute.
const QByteArray ignoringScript = "ignore-signals\nout ready\\n\nsleep 60000\nexit 0\n";

} // namespace

class ProcessReaperTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The reaper closes the input of what it takes, reads its output away
    // (here far more than a pipe holds) and collects it once it ends: no
    // signal, no zombie.
    void runningProcess_finishesByItselfAndIsCollected() {
        FakeAgentTool tool("ORV_CLAUDE_PATH");
        tool.setScript("wait-eof\n"
                       "repeat 40000 0123456789abcdef0123456789abcdef0123456789abcdef\\n\n"
                       "err some errors\\n\n"
                       "exit 0\n");
        ProcessReaper reaper;
        QSignalSpy reaped(&reaper, &ProcessReaper::reaped);
        reaper.adopt(startFake(), u"one"_s);
        QVERIFY(reaper.isAlive(u"one"_s));
        QVERIFY(!reaper.isAlive(u"two"_s));
        QVERIFY(!reaper.isAlive(QString()));
        QCOMPARE(reaper.count(), 1);

        QVERIFY(waitUntil([&] { return reaped.size() == 1; }));
        QCOMPARE(reaped.at(0).at(0).toString(), u"one"_s);
        QCOMPARE(tool.exitMark(), std::optional(0));
        QVERIFY(tool.signalsCaught().isEmpty());
        QVERIFY(!FakeAgentTool::processExists(tool.pid()));
        QVERIFY(!reaper.isAlive(u"one"_s));
        QCOMPARE(reaper.count(), 0);
    }

    void endedProcess_isDeleted() {
        FakeAgentTool tool("ORV_CLAUDE_PATH");
        tool.setScript("exit 4\n");
        std::unique_ptr<QProcess> process = startFake();
        QVERIFY(process->waitForFinished());
        QPointer<QProcess> watch(process.get());
        ProcessReaper reaper;
        reaper.adopt(std::move(process), u"one"_s);
        QVERIFY(!reaper.isAlive(u"one"_s));
        QVERIFY(waitUntil([&] { return watch.isNull(); }));
    }

    // A process asked to end that ignores it is killed once the grace has
    // passed on the clock, whoever holds it by then.
    void terminate_killsWhatIgnoresItAfterTheGrace_data() {
        QTest::addColumn<bool>("adopted");
        QTest::newRow("adopted by the reaper") << true;
        QTest::newRow("held by its owner") << false;
    }

    void terminate_killsWhatIgnoresItAfterTheGrace() {
        QFETCH(bool, adopted);
        FakeAgentTool tool("ORV_CLAUDE_PATH");
        tool.setScript(ignoringScript);
        FakeClock clock;
        ProcessReaper reaper(clock);
        std::unique_ptr<QProcess> process = startFake();
        QVERIFY(process->waitForReadyRead());
        reaper.terminate(*process);
        QVERIFY(waitUntil([&] { return tool.signalsCaught() == QList<int>{SIGTERM}; }));
        QVERIFY(FakeAgentTool::processExists(tool.pid()));
        if (adopted)
            reaper.adopt(std::move(process));
        clock.advance(ProcessReaper::terminationGrace);
        if (!adopted) {
            QVERIFY(process->waitForFinished());
            QCOMPARE(process->exitStatus(), QProcess::CrashExit);
            QCOMPARE(process->exitCode(), SIGKILL);
        }
        QVERIFY(waitUntil([&] { return !FakeAgentTool::processExists(tool.pid()); }));
        QCOMPARE(tool.exitMark(), std::nullopt);
        QCOMPARE(reaper.count(), 0);
    }

    // A tool that ends when asked leaves no helper of its group behind: after
    // the grace the group gets SIGKILL, though its leader is gone by then.
    void terminate_endsTheHelpersOfItsGroup_data() {
        QTest::addColumn<bool>("adopted");
        QTest::newRow("adopted by the reaper") << true;
        QTest::newRow("held by its owner") << false;
    }

    void terminate_endsTheHelpersOfItsGroup() {
        QFETCH(bool, adopted);
        FakeClock clock;
        ProcessReaper reaper(clock);
        auto process = std::make_unique<QProcess>();
        process->setChildProcessModifier([] { ::setpgid(0, 0); });
        // The helper ignores SIGTERM (kept across exec); the shell does not.
        // It says so once it does: a SIGTERM before its trap would end it.
        process->start(
            u"/bin/sh"_s,
            {u"-c"_s, u"(trap '' TERM; echo ignoring; exec sleep 600) & echo \"pid $!\"; wait"_s});
        QVERIFY(process->waitForStarted());
        QByteArray said;
        while (!said.contains("ignoring\n") || !said.contains("pid ")) {
            QVERIFY(process->waitForReadyRead());
            said += process->readAllStandardOutput();
        }
        const qsizetype pidAt = said.indexOf("pid ") + 4;
        const auto helper =
            static_cast<pid_t>(said.mid(pidAt, said.indexOf('\n', pidAt) - pidAt).toInt());
        QVERIFY(helper > 1);
        QCOMPARE(::getpgid(helper), static_cast<pid_t>(process->processId()));

        reaper.terminate(*process);
        QVERIFY(process->waitForFinished());
        QVERIFY(!hasEnded(helper));
        if (adopted)
            reaper.adopt(std::move(process));
        clock.advance(ProcessReaper::terminationGrace);
        QVERIFY(waitUntil([&] { return hasEnded(helper); }));
    }

    // Quitting after the grace kills a tool asked to end that ignores it,
    // before the reaper is gone.
    void quitting_killsWhatWasAskedToEnd() {
        FakeAgentTool tool("ORV_CLAUDE_PATH");
        tool.setScript(ignoringScript);
        FakeClock clock;
        auto reaper = std::make_unique<ProcessReaper>(clock);
        std::unique_ptr<QProcess> process = startFake();
        QVERIFY(process->waitForReadyRead());
        reaper->terminate(*process);
        QVERIFY(waitUntil([&] { return tool.signalsCaught() == QList<int>{SIGTERM}; }));
        reaper->adopt(std::move(process), u"one"_s);
        // Time passes without the event loop that would fire the kill.
        clock.setNow(clock.now().addMSecs(ProcessReaper::terminationGrace.count()));
        reaper.reset();
        QVERIFY(!FakeAgentTool::processExists(tool.pid()));
        QCOMPARE(tool.exitMark(), std::nullopt);
    }

    // Quitting kills nothing and leaves no leak report: the helper runs with
    // the sanitizers of this build.
    void quitting_leavesTheToolRunning() {
        FakeAgentTool tool("ORV_CLAUDE_PATH");
        tool.setScript("wait-eof\nsleep 300\nexit 0\n");
        QProcess helper;
        helper.start(QStringLiteral(ORV_REAPER_QUIT_HELPER), {FakeAgentTool::executable()});
        QVERIFY(helper.waitForFinished(20000));
        QCOMPARE(helper.readAllStandardError(), QByteArray());
        QCOMPARE(helper.exitStatus(), QProcess::NormalExit);
        QCOMPARE(helper.exitCode(), 0);
        QVERIFY(waitUntil([&] { return tool.exitMark().has_value(); }));
        QCOMPARE(tool.exitMark(), std::optional(0));
        QVERIFY(tool.signalsCaught().isEmpty());
    }
};

ORV_TEST_MAIN(ProcessReaperTest)
#include "tst_ProcessReaper.moc"
