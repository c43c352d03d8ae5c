// SPDX-License-Identifier: GPL-3.0-or-later
#include "Agents/Runners/GrokCommandLine.h"
#include "ExecRunnerOwner.h"
#include "FakeAgentTool.h"
#include "OrvTest.h"

using namespace Qt::StringLiterals;
using Orv::Testing::ExecRunnerOwner;
using Orv::Testing::ExecTool;
using Orv::Testing::FakeAgentTool;
using Orv::Testing::scriptOut;

namespace {} // namespace

// Runs the grok runner against a scripted tool and compares everything its owner records, in
// order. A row's script decides the output and exit status. The run is started and sent a prompt,
// and the record is read only after the close has arrived.
class GrokExecRunnerTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // (output lines, standard error, exit status) -> what the owner
    // receives, in order.
    void runs_data() {
        QTest::addColumn<QByteArray>("script");
        QTest::addColumn<QStringList>("seen");

        const QString completion = u"completion(completed, -, -, -, -)"_s;
        // Both spellings of a fragment are passed on as they arrive, then joined into one answer:
        // "Hel" and "lo" give "Hello".
        QTest::newRow("fragments make the answer")
            << scriptOut(R"({"type":"delta","delta":"Hel"})") +
                   scriptOut(R"({"delta":{"text_delta":"lo"}})")
            << QStringList{u"delta(0, Hel)"_s, u"delta(0, lo)"_s, u"assistant(Hello)"_s, completion,
                           u"close"_s};
        // Deltas keep their white space; only the joined answer is trimmed, so "\n  Hi there\n"
        // ends as "Hi there".
        QTest::newRow("fragments trimmed at the end")
            << scriptOut(R"({"delta":"\n  Hi "})") + scriptOut(R"({"data":"there\n"})")
            << QStringList{u"delta(0, \n  Hi )"_s, u"delta(0, there\n)"_s, u"assistant(Hi there)"_s,
                           completion, u"close"_s};
        // Once a final text has come, the plain line adds nothing to the answer, even though it
        // arrives later.
        QTest::newRow("a final text wins over plain lines")
            << scriptOut(R"({"type":"final","message":{"content":"Final"}})") +
                   scriptOut("plain one")
            << QStringList{u"assistant(Final)"_s, completion, u"close"_s};
        // The final text replaces the fragments gathered so far, so "Fin" is not sent as a second
        // answer.
        QTest::newRow("a final text after fragments")
            << scriptOut(R"({"delta":"Fin"})") + scriptOut(R"({"text":"Final"})")
            << QStringList{u"delta(0, Fin)"_s, u"assistant(Final)"_s, completion, u"close"_s};
        // Plain lines are joined with line feeds, and the one after "second" is trimmed off.
        QTest::newRow("plain lines make the answer")
            << scriptOut("first") + scriptOut("second")
            << QStringList{u"assistant(first\nsecond)"_s, completion, u"close"_s};
        QTest::newRow("reasoning is left out")
            << scriptOut(R"({"type":"Reasoning_Step","delta":"hm"})") +
                   scriptOut(R"({"type":"agent_thought","text":"hm"})") +
                   scriptOut(R"({"delta":"x"})")
            << QStringList{u"delta(0, x)"_s, u"assistant(x)"_s, completion, u"close"_s};
        // An error line does not decide the outcome: with exit status 0 the completion still
        // follows.
        QTest::newRow("an error line, then success")
            << scriptOut(R"({"type":"error","error":"boom"})")
            << QStringList{u"error(boom)"_s, completion, u"close"_s};
        // The unended tail must be decoded when the output ends, or "end" would be lost and
        // "plain" would become the answer.
        QTest::newRow("the last line without a line feed")
            << scriptOut("plain") + scriptOut(R"({"text":"end"})", false)
            << QStringList{u"assistant(end)"_s, completion, u"close"_s};
        QTest::newRow("nothing at all")
            << QByteArray("exit 0\n") << QStringList{completion, u"close"_s};
        // A failed run still delivers the text it gathered, then an error in place of the
        // completion.
        QTest::newRow("status 3 after plain output")
            << scriptOut("partial") + "exit 3\n"
            << QStringList{u"assistant(partial)"_s, u"error(grok exited with status 3)"_s,
                           u"close"_s};
        // Standard error, trimmed, takes the place of the message about the exit status.
        QTest::newRow("status 1 with standard error")
            << QByteArray("err \\n fatal: no key \\n\nexit 1\n")
            << QStringList{u"error(fatal: no key)"_s, u"close"_s};
    }
    void runs() {
        QFETCH(QByteArray, script);
        QFETCH(QStringList, seen);
        FakeAgentTool tool("ORV_GROK_PATH");
        tool.setScript(script);
        ExecRunnerOwner owner(ExecTool::grok);
        QCOMPARE(owner.runner->start(), std::nullopt);
        owner.runner->send(u"hi"_s);
        QVERIFY(owner.waitForCloses());
        QCOMPARE(owner.seen, seen);
    }

    // The exact arguments and the working folder; the prompt stays the
    // value of "-p" whatever it holds.
    void commandLine() {
        FakeAgentTool tool("ORV_GROK_PATH");
        tool.setScript("wait-eof\n");
        ExecRunnerOwner owner(ExecTool::grok, u"grok-4"_s);
        const QString prompt = u"--model y\n\"quoted\""_s;
        // No start() comes first in this test, so send() alone has to launch the tool.
        owner.runner->send(prompt);
        QVERIFY(owner.waitForCloses());
        const Orv::WorkspaceCWD cwd{QUrl::fromLocalFile(owner.folder.path())};
        QCOMPARE(tool.arguments(), Orv::grokArguments(prompt, cwd, u"grok-4"_s));
        // The comparison above would follow a change in grokArguments(), so the count and the
        // prompt's place are also checked as plain numbers.
        QCOMPARE(tool.arguments().size(), 10);
        QCOMPARE(tool.arguments().at(2), prompt);
        QCOMPARE(tool.workingFolder(), owner.folder.path());
    }
};

ORV_TEST_MAIN(GrokExecRunnerTest)
#include "tst_GrokExecRunner.moc"
