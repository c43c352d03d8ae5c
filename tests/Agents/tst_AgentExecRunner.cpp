// SPDX-License-Identifier: GPL-3.0-or-later
#include "Agents/Sessions/AgentSession.h"
#include "ExecRunnerOwner.h"
#include "FakeAgentTool.h"
#include "OrvTest.h"
#include "ScopedEnvironmentVariable.h"

#include <QFile>

using namespace Qt::StringLiterals;
using Orv::AgentEvent;
using Orv::AgentRunStatus;
using Orv::Testing::ExecRunnerOwner;
using Orv::Testing::ExecTool;
using Orv::Testing::FakeAgentTool;
using Orv::Testing::ScopedEnvironmentVariable;
using Orv::Testing::scriptOut;
using Orv::Testing::scriptText;
using Orv::Testing::waitUntil;

Q_DECLARE_METATYPE(Orv::Testing::ExecTool)

namespace {

QString toolName(ExecTool tool) {
    return tool == ExecTool::codex ? u"codex"_s : u"grok"_s;
}

void addTools() {
    QTest::addColumn<ExecTool>("tool");
    QTest::newRow("codex") << ExecTool::codex;
    QTest::newRow("grok") << ExecTool::grok;
}

// A run that answers `text` and then waits until something ends it; from its
// answer on, a termination request kills it as it would a tool that does not
// catch the signal.
QByteArray waitingScript(ExecTool tool, const QByteArray& text) {
    return "die-on-signal\n" + scriptOut(Orv::Testing::answerLine(tool, text)) + "sleep 60000\n";
}

} // namespace

class AgentExecRunnerTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void toolNotFound_data() { addTools(); }
    // start() only looks for the tool; send() reports a missing one later,
    // as an error without onClose.
    void toolNotFound() {
        QFETCH(ExecTool, tool);
        const ScopedEnvironmentVariable variable(Orv::Testing::toolVariable(tool),
                                                 QByteArray("/nonexistent/tool"));
        ExecRunnerOwner owner(tool);
        const auto error = owner.runner->start();
        QVERIFY(error.has_value());
        // Where Orv looked, and the variable that points it at the tool.
        const QString notFound =
            toolName(tool) + u" CLI not found on PATH or in the usual install folders; set "_s +
            QLatin1String(Orv::Testing::toolVariable(tool)) + u" to its full path"_s;
        QCOMPARE(error->localizedDescription(), notFound);

        owner.runner->send(u"hi"_s);
        QVERIFY(owner.seen.isEmpty());
        QVERIFY(!owner.runner->isRunning());
        QVERIFY(waitUntil([&] { return !owner.seen.isEmpty(); }));
        QCOMPARE(owner.seen, QStringList{u"error("_s + notFound + u')'});
        QTest::qWait(20);
        QCOMPARE(owner.closes, 0);
    }

    void startStartsNothing_data() { addTools(); }
    void startStartsNothing() {
        QFETCH(ExecTool, tool);
        FakeAgentTool fake(Orv::Testing::toolVariable(tool));
        ExecRunnerOwner owner(tool);
        QCOMPARE(owner.runner->start(), std::nullopt);
        QCOMPARE(owner.runner->start(), std::nullopt);
        QVERIFY(!owner.runner->isRunning());
        QVERIFY(!fake.hasRun());
    }

    void launchRefused_data() { addTools(); }
    // The launcher's folder refused: the launch fails with an error and no
    // onClose, and the runner stays idle.
    void launchRefused() {
        QFETCH(ExecTool, tool);
        FakeAgentTool fake(Orv::Testing::toolVariable(tool));
        fake.setScript("exit 0\n");
        ExecRunnerOwner owner(tool, u"m"_s, true);
        owner.runner->send(u"hi"_s);
        QVERIFY(!owner.runner->isRunning());
        QVERIFY(waitUntil([&] { return !owner.seen.isEmpty(); }));
        QCOMPARE(owner.seen,
                 QStringList{u"error(failed to launch "_s + toolName(tool) + u": the folder "_s +
                             Orv::WorkspaceCWD::launcherDefaultPath() +
                             u" is not a private folder of this user)"_s});
        QVERIFY(!fake.hasRun());
    }

    void busy_data() { addTools(); }
    // A second prompt while a run is in progress only reports that it is;
    // the run goes on undisturbed.
    void busy() {
        QFETCH(ExecTool, tool);
        FakeAgentTool fake(Orv::Testing::toolVariable(tool));
        fake.setScript("sleep 200\n" + scriptOut(Orv::Testing::answerLine(tool, "one")) +
                       "exit 0\n");
        ExecRunnerOwner owner(tool);
        owner.runner->send(u"first"_s);
        owner.runner->send(u"second"_s);
        QVERIFY(owner.runner->isRunning());
        QVERIFY(owner.waitForCloses());
        const QString busyText =
            tool == ExecTool::codex ? u"Codex is still running"_s : u"Grok is still running"_s;
        QCOMPARE(owner.seen.first(), u"error("_s + busyText + u')');
        QCOMPARE(owner.seen.last(), u"close"_s);
        QVERIFY(!fake.hasRun(2));
    }

    void stopAlone_data() { addTools(); }
    // Without a new prompt, a stopped run still ends: the tool's status (the
    // signal's number) as an error, then onClose.
    void stopAlone() {
        QFETCH(ExecTool, tool);
        FakeAgentTool fake(Orv::Testing::toolVariable(tool));
        fake.setScript(waitingScript(tool, "ready"));
        ExecRunnerOwner owner(tool);
        owner.runner->send(u"hi"_s);
        QVERIFY(waitUntil([&] { return owner.seen.size() == 1; }));
        owner.runner->stop();
        QVERIFY(!owner.runner->isRunning());
        QVERIFY(owner.waitForCloses());
        QCOMPARE(
            owner.seen,
            (QStringList{u"assistant(ready)"_s,
                         u"error("_s + toolName(tool) + u" exited with status 15)"_s, u"close"_s}));
        QCOMPARE(fake.signalsCaught(), QList<int>{SIGTERM});
    }

    void stopIgnored_data() { addTools(); }
    // A tool that ignores SIGTERM is killed once the grace has passed on the
    // clock; the run then ends like any stopped one.
    void stopIgnored() {
        QFETCH(ExecTool, tool);
        FakeAgentTool fake(Orv::Testing::toolVariable(tool));
        fake.setScript("ignore-signals\n" + scriptOut(Orv::Testing::answerLine(tool, "ready")) +
                       "sleep 60000\nexit 0\n");
        ExecRunnerOwner owner(tool);
        owner.runner->send(u"hi"_s);
        QVERIFY(waitUntil([&] { return owner.seen.size() == 1; }));
        owner.runner->stop();
        QVERIFY(waitUntil([&] { return fake.signalsCaught() == QList<int>{SIGTERM}; }));
        QVERIFY(FakeAgentTool::processExists(fake.pid()));
        owner.clock.advance(Orv::ProcessReaper::terminationGrace);
        QVERIFY(owner.waitForCloses());
        QCOMPARE(
            owner.seen,
            (QStringList{u"assistant(ready)"_s,
                         u"error("_s + toolName(tool) + u" exited with status 9)"_s, u"close"_s}));
        QVERIFY(!FakeAgentTool::processExists(fake.pid()));
        QCOMPARE(fake.exitMark(), std::nullopt);
    }

    void stopThenNewPrompt_data() { addTools(); }
    // The stopped run's end, arriving while the next run is in progress, is
    // dropped whole: the new run keeps its output and the runner stays busy.
    void stopThenNewPrompt() {
        QFETCH(ExecTool, tool);
        FakeAgentTool fake(Orv::Testing::toolVariable(tool));
        fake.setScript("err old trouble\\n\n" + waitingScript(tool, "old"), 1);
        fake.setScript(
            "sleep 300\n" + scriptOut(Orv::Testing::answerLine(tool, "new")) + "exit 0\n", 2);
        ExecRunnerOwner owner(tool);
        owner.runner->send(u"first"_s);
        QVERIFY(waitUntil([&] { return owner.seen.size() == 1; }));
        owner.runner->stop();
        owner.runner->send(u"second"_s);
        QVERIFY(owner.runner->isRunning());

        // The old tool ended and was reaped, while the new one still runs.
        const pid_t old = fake.pid(1);
        QVERIFY(waitUntil([&] { return !FakeAgentTool::processExists(old) && fake.hasRun(2); }));
        QVERIFY(owner.runner->isRunning());
        QCOMPARE(owner.seen, QStringList{u"assistant(old)"_s});

        QVERIFY(owner.waitForCloses());
        const QStringList expected{u"assistant(old)"_s, u"assistant(new)"_s,
                                   u"completion(completed, -, -, -, -)"_s, u"close"_s};
        QCOMPARE(owner.seen, expected);
        QTest::qWait(50);
        QCOMPARE(owner.seen, expected);
        QCOMPARE(owner.reaper.count(), 0);
    }

    void droppedRunner_data() { addTools(); }
    // A runner dropped while its tool runs calls back no more, and the tool
    // finishes by itself.
    void droppedRunner() {
        QFETCH(ExecTool, tool);
        FakeAgentTool fake(Orv::Testing::toolVariable(tool));
        fake.setScript("sleep 200\n" + scriptOut(Orv::Testing::answerLine(tool, "late")) +
                       "exit 0\n");
        ExecRunnerOwner owner(tool);
        owner.runner->send(u"hi"_s);
        QVERIFY(waitUntil([&] { return fake.hasRun(); }));
        owner.runner.reset();
        QVERIFY(waitUntil([&] { return owner.reaper.count() == 0; }));
        QCOMPARE(fake.exitMark(), std::optional(0));
        QVERIFY(fake.signalsCaught().isEmpty());
        QVERIFY(owner.seen.isEmpty());
    }

    void stoppedRunOutputIsDropped_data() { addTools(); }
    // What a run prints after stop() reaches no one, even lines that came in
    // the same chunk as the one whose event asked for the stop; the run still
    // ends with its status.
    void stoppedRunOutputIsDropped() {
        QFETCH(ExecTool, tool);
        FakeAgentTool fake(Orv::Testing::toolVariable(tool));
        fake.setScript("die-on-signal\n" +
                       scriptOut(Orv::Testing::answerLine(tool, "one") + '\n' +
                                 Orv::Testing::answerLine(tool, "two")) +
                       "sleep 60000\n");
        ExecRunnerOwner owner(tool);
        owner.stopOnFirstEvent = true;
        owner.runner->send(u"hi"_s);
        QVERIFY(owner.waitForCloses());
        QCOMPARE(
            owner.seen,
            (QStringList{u"assistant(one)"_s,
                         u"error("_s + toolName(tool) + u" exited with status 15)"_s, u"close"_s}));
    }

    void aLineTooLongEndsTheRun_data() { addTools(); }
    // A line past 64 MiB ends the run at once with one error; the tool is
    // asked to terminate and finishes in the reaper.
    void aLineTooLongEndsTheRun() {
        QFETCH(ExecTool, tool);
        FakeAgentTool fake(Orv::Testing::toolVariable(tool));
        fake.setScript("repeat 66000 " + QByteArray(1024, 'x') + "\n" +
                       scriptOut(Orv::Testing::answerLine(tool, "late")) + "exit 0\n");
        ExecRunnerOwner owner(tool);
        owner.runner->send(u"hi"_s);
        // 64 MiB through a pipe takes a sanitized build on a busy machine
        // well past the usual wait.
        QVERIFY(owner.waitForCloses(1, 120000));
        QCOMPARE(
            owner.seen,
            (QStringList{u"error("_s + toolName(tool) + u" output line too long)"_s, u"close"_s}));
        QVERIFY(!owner.runner->isRunning());
        QVERIFY(waitUntil([&] { return owner.reaper.count() == 0; }));
        QCOMPARE(fake.signalsCaught(), QList<int>{SIGTERM});
        QTest::qWait(50);
        QCOMPARE(owner.closes, 1);
    }

    void standardErrorKeepsItsTail_data() { addTools(); }
    // A tool that floods its standard error (1 MB) fails with the last 2 KB
    // of it.
    void standardErrorKeepsItsTail() {
        QFETCH(ExecTool, tool);
        FakeAgentTool fake(Orv::Testing::toolVariable(tool));
        const QByteArray line = QByteArray(1023, 'e') + '\n';
        fake.setScript("repeat-err 1024 " + scriptText(line) + "\nerr last words\\n\nexit 3\n");
        ExecRunnerOwner owner(tool);
        owner.runner->send(u"hi"_s);
        QVERIFY(owner.waitForCloses());
        const QByteArray tail = QByteArray(line + line + "last words\n").right(2048);
        QCOMPARE(owner.seen,
                 (QStringList{u"error("_s + QString::fromUtf8(tail).trimmed() + u')', u"close"_s}));
    }

    void aBadByteCostsOneCharacter_data() { addTools(); }
    // A byte that is no UTF-8 in an answer line reads as U+FFFD; the line
    // and the answer are kept.
    void aBadByteCostsOneCharacter() {
        QFETCH(ExecTool, tool);
        FakeAgentTool fake(Orv::Testing::toolVariable(tool));
        fake.setScript(scriptOut(Orv::Testing::answerLine(tool, "caf\xff!")) + "exit 0\n");
        ExecRunnerOwner owner(tool);
        owner.runner->send(u"hi"_s);
        QVERIFY(owner.waitForCloses());
        QCOMPARE(owner.seen, (QStringList{u"assistant(caf\uFFFD!)"_s,
                                          u"completion(completed, -, -, -, -)"_s, u"close"_s}));
    }

    void lastLineAfterMuchOutput_data() { addTools(); }
    // A tool that writes 1 MB, then its answer's last line, and exits at
    // once: the session gets one answer and one completion, in one turn.
    void lastLineAfterMuchOutput() {
        QFETCH(ExecTool, tool);
        FakeAgentTool fake(Orv::Testing::toolVariable(tool));
        // 16,384 lines of 64 bytes that give nothing.
        const QByteArray filler =
            R"({"type":"progress","n":"0123456789012345678901234567890123456"})";
        QCOMPARE(filler.size() + 1, 64);
        QByteArray script = "repeat 16384 " + scriptText(filler) + "\\n\n";
        // Then the answer; codex also writes it to its file and ends the turn
        // on a last line without a line feed.
        if (tool == ExecTool::codex) {
            script += scriptOut(Orv::Testing::answerLine(tool, "Done."));
            script += "arg-file --output-last-message Done.\n";
            script += scriptOut(R"({"type":"turn.completed","usage":{}})", false);
        } else {
            script += scriptOut(Orv::Testing::answerLine(tool, "Done."), false);
        }
        script += "exit 0\n";
        fake.setScript(script);

        Orv::FakeClock clock;
        Orv::ProcessReaper reaper;
        const Orv::Agent agent = tool == ExecTool::codex ? Orv::Agent::codex() : Orv::Agent::grok();
        Orv::AgentSession session(agent, clock);
        int closes = 0;
        Orv::AgentRunnerCallbacks callbacks;
        callbacks.onEvent = [&](const AgentEvent& event) { session.appendEvent(event); };
        callbacks.onPartialDelta = [&](const Orv::PartialTextDelta& delta) {
            session.applyPartialDelta(delta);
        };
        callbacks.onClose = [&] { ++closes; };
        QTemporaryDir folder;
        Orv::AgentExecRunner::Setup setup{session.claudeSessionUUID(),
                                          Orv::WorkspaceCWD{QUrl::fromLocalFile(folder.path())},
                                          session.selectedModelID()};
        const auto runner = Orv::Testing::makeExecRunner(tool, setup, callbacks, reaper, clock);

        session.beginRun(u"hi"_s);
        runner->send(u"hi"_s);
        QVERIFY(waitUntil([&] { return closes == 1; }));
        QTest::qWait(50);
        QCOMPARE(closes, 1);
        QCOMPARE(session.runs().size(), 1);
        const Orv::AgentRun& run = *session.runs().first();
        QCOMPARE(run.status(), AgentRunStatus::completed());
        QStringList kinds;
        for (const AgentEvent& event : run.events())
            kinds << Orv::Testing::describeEvent(event);
        QCOMPARE(kinds, (QStringList{u"user(hi)"_s, u"assistant(Done.)"_s,
                                     u"completion(completed, -, -, -, -)"_s}));
    }
};

ORV_TEST_MAIN(AgentExecRunnerTest)
#include "tst_AgentExecRunner.moc"
