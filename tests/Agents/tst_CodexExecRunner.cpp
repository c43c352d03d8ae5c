// SPDX-License-Identifier: GPL-3.0-or-later
#include "Agents/Runners/AgentChildEnvironment.h"
#include "Agents/Runners/CodexCommandLine.h"
#include "Core/Storage/PrivateTempFolder.h"
#include "ExecRunnerOwner.h"
#include "FakeAgentTool.h"
#include "OrvTest.h"

#include <QFileInfo>
#include <QProcessEnvironment>
#include <QRegularExpression>

using namespace Qt::StringLiterals;
using Orv::Testing::ExecRunnerOwner;
using Orv::Testing::ExecTool;
using Orv::Testing::FakeAgentTool;
using Orv::Testing::scriptOut;
using Orv::Testing::scriptText;

namespace {

// The fake writes `text` to the file named after "--output-last-message".
QByteArray answerFile(const QByteArray& text) {
    return "arg-file --output-last-message " + scriptText(text) + "\n";
}

// Shares the id "item_1" with the completed line below, which is how a result is matched to its
// tool use.
const QByteArray commandStarted =
    R"({"type":"item.started","item":{"id":"item_1","type":"command_execution","command":"ls"}})";
const QByteArray commandCompleted =
    R"({"type":"item.completed","item":{"id":"item_1","type":"command_execution",)"
    R"("aggregated_output":"a.txt","exit_code":0}})";
const QByteArray agentMessage =
    R"({"type":"item.completed","item":{"id":"item_2","type":"agent_message","text":"Done."}})";
const QByteArray emptyAgentMessage =
    R"({"type":"item.completed","item":{"id":"item_2","type":"agent_message","text":""}})";
const QByteArray turnCompleted =
    R"({"type":"turn.completed","usage":{"input_tokens":10,"output_tokens":2}})";

} // namespace

// Runs the real runner against a scripted fake tool that stands in for codex through
// ORV_CODEX_PATH. The script decides what the fake prints, writes and exits with; the owner notes
// each event, error and close as text in `seen`. A run is over once the owner has seen its close,
// so the tests wait for that before they compare anything.
class CodexExecRunnerTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // (output lines, answer file, standard error, exit status) -> what the
    // owner receives, in order.
    void runs_data() {
        QTest::addColumn<QByteArray>("script");
        // In "completion(...)" the last two places are the input and output token counts, and "-"
        // stands for a value that is absent.
        QTest::addColumn<QStringList>("seen");

        // The thread line leaves no trace, and the completion comes from the turn line with its
        // counts 10 and 2. The successful exit afterwards must not add a second completion.
        QTest::newRow("every line kind")
            << scriptOut(R"({"type":"thread.started","thread_id":"t"})") +
                   scriptOut(commandStarted) + scriptOut(commandCompleted) +
                   scriptOut(agentMessage) + scriptOut(turnCompleted)
            << QStringList{u"toolUse(item_1, codex, ls)"_s, u"toolResult(item_1, a.txt)"_s,
                           u"assistant(Done.)"_s, u"completion(completed, -, -, 10, 2)"_s,
                           u"close"_s};
        // The file is read when the run ends, its text is trimmed, and it is delivered ahead of
        // the completion that the exit gives.
        QTest::newRow("the answer file alone")
            << answerFile("\n  The answer\n\n")
            << QStringList{u"assistant(The answer)"_s, u"completion(completed, -, -, -, -)"_s,
                           u"close"_s};
        // The same answer arrives twice, as a line and in the file, but the owner must get it
        // once.
        QTest::newRow("an agent message and the answer file")
            << scriptOut(agentMessage) + answerFile("Done.")
            << QStringList{u"assistant(Done.)"_s, u"completion(completed, -, -, -, -)"_s,
                           u"close"_s};
        // An empty message yields no event, so it must not count as an answer already given;
        // otherwise the file's text would be lost.
        QTest::newRow("an empty agent message leaves the answer to the file")
            << scriptOut(emptyAgentMessage) + answerFile("From the file")
            << QStringList{u"assistant(From the file)"_s, u"completion(completed, -, -, -, -)"_s,
                           u"close"_s};
        QTest::newRow("a blank answer file")
            << answerFile(" \n\t")
            << QStringList{u"completion(completed, -, -, -, -)"_s, u"close"_s};
        // The byte 0xFF cannot occur in UTF-8. The whole file is dropped, including the readable
        // "ab" before it, and the run still completes.
        QTest::newRow("an answer file that is not UTF-8")
            << QByteArray("arg-file --output-last-message ab\\xff\n")
            << QStringList{u"completion(completed, -, -, -, -)"_s, u"close"_s};
        QTest::newRow("no answer file, no lines")
            << QByteArray("exit 0\n")
            << QStringList{u"completion(completed, -, -, -, -)"_s, u"close"_s};
        // Without usage the line itself decodes to nothing, so the single completion here is the
        // one given at exit.
        QTest::newRow("turn completed without usage")
            << scriptOut(R"({"type":"turn.completed"})")
            << QStringList{u"completion(completed, -, -, -, -)"_s, u"close"_s};
        // The second argument leaves off the final line feed. What is still buffered when the
        // output ends has to be decoded as a line, or the counts 10 and 2 would be missing.
        QTest::newRow("the last line without a line feed")
            << scriptOut(agentMessage) + scriptOut(turnCompleted, false)
            << QStringList{u"assistant(Done.)"_s, u"completion(completed, -, -, 10, 2)"_s,
                           u"close"_s};
        // The carriage return is whitespace to JSON. The empty and the cut-off line are skipped
        // without an error and without harming the line that follows.
        QTest::newRow("lines ending in CR LF, empty and broken lines between")
            << scriptOut(agentMessage + "\r") + scriptOut("") + scriptOut("{\"type\":") +
                   scriptOut(turnCompleted + "\r")
            << QStringList{u"assistant(Done.)"_s, u"completion(completed, -, -, 10, 2)"_s,
                           u"close"_s};
        // On a non-zero status the standard error becomes the error text, and no completion is
        // given.
        QTest::newRow("status 2 with standard error")
            << QByteArray("err   error: bad model\\n\nexit 2\n")
            << QStringList{u"error(error: bad model)"_s, u"close"_s};
        // With nothing on standard error, the message is built from the exit status.
        QTest::newRow("status 1 without standard error")
            << QByteArray("exit 1\n")
            << QStringList{u"error(codex exited with status 1)"_s, u"close"_s};
        // The answer is delivered before the error, so a partial answer is not lost when the run
        // fails.
        QTest::newRow("a failure keeps the answer file")
            << answerFile("Half an answer") + "err boom\nexit 1\n"
            << QStringList{u"assistant(Half an answer)"_s, u"error(boom)"_s, u"close"_s};
        // The completion was already handed over when its line arrived, so the error can only
        // follow it.
        QTest::newRow("a failure after the turn completed")
            << scriptOut(turnCompleted) + "exit 3\n"
            << QStringList{u"completion(completed, -, -, 10, 2)"_s,
                           u"error(codex exited with status 3)"_s, u"close"_s};
        QTest::newRow("standard error on success is not an error")
            << QByteArray("err warning: slow\\n\n") + scriptOut(agentMessage)
            << QStringList{u"assistant(Done.)"_s, u"completion(completed, -, -, -, -)"_s,
                           u"close"_s};
    }
    void runs() {
        QFETCH(QByteArray, script);
        QFETCH(QStringList, seen);
        FakeAgentTool tool("ORV_CODEX_PATH");
        tool.setScript(script);
        ExecRunnerOwner owner(ExecTool::codex);
        QCOMPARE(owner.runner->start(), std::nullopt);
        owner.runner->send(u"hi"_s);
        // The runner counts as running as soon as send returns, before the event loop has
        // delivered anything.
        QVERIFY(owner.runner->isRunning());
        QVERIFY(owner.waitForCloses());
        QCOMPARE(owner.seen, seen);
        QVERIFY(!owner.runner->isRunning());
    }

    // The exact arguments, the answer file's folder and name, the working
    // folder and the environment; standard input is at its end from the
    // start (the fake waits for it).
    void commandLine() {
        FakeAgentTool tool("ORV_CODEX_PATH");
        // A runner that kept standard input open would leave the fake waiting, and the wait for
        // the close would fail.
        tool.setScript("wait-eof\n");
        ExecRunnerOwner owner(ExecTool::codex, u"gpt-5-codex"_s);
        // answerFilePath belongs to the codex runner, not to the type the owner holds. The cast is
        // unchecked and relies on the owner having been made with ExecTool::codex.
        const auto* runner = static_cast<Orv::CodexExecRunner*>(owner.runner.get());
        const QString prompt = u"Fix \"it\"\nplease"_s;
        owner.runner->send(prompt);
        // Copied now because the next send replaces the path; the end of the test compares the
        // two.
        const QString answer = runner->answerFilePath();
        QVERIFY(owner.waitForCloses());

        const Orv::WorkspaceCWD cwd{QUrl::fromLocalFile(owner.folder.path())};
        QCOMPARE(tool.arguments(), Orv::codexArguments(cwd, u"gpt-5-codex"_s, answer, prompt));
        // Twelve fixed arguments and the prompt, which starts with "F" and so needs no "--". The
        // answer file is the last of the fixed ones, at index 11.
        QCOMPARE(tool.arguments().size(), 13);
        QCOMPARE(tool.arguments().at(11), answer);
        QCOMPARE(QFileInfo(answer).absolutePath(), Orv::PrivateTempFolder::path());
        // The first UUID is the owner's session and is known; the second is new for each run, so
        // only its form can be checked.
        const QRegularExpression name(
            u"^orv-codex-0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0-"
            u"[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\.txt$"_s);
        QVERIFY2(name.match(QFileInfo(answer).fileName()).hasMatch(), qPrintable(answer));
        QCOMPARE(tool.workingFolder(), owner.folder.path());

        // The child should get this process's environment with nothing but PATH replaced. Equal
        // sizes rule out extra variables, and the loop finds missing or changed ones.
        QProcessEnvironment expected = QProcessEnvironment::systemEnvironment();
        expected.insert(u"PATH"_s, Orv::childProcessPATH());
        const auto environment = tool.environment();
        QCOMPARE(environment.size(), expected.keys().size());
        for (const QString& key : expected.keys())
            QCOMPARE(QString::fromUtf8(environment.value(key.toUtf8())), expected.value(key));

        // Every run gets a file of its own.
        owner.runner->send(u"again"_s);
        // The count covers both runs, so this returns after the second close.
        QVERIFY(owner.waitForCloses(2));
        QCOMPARE(tool.arguments(2).at(11), runner->answerFilePath());
        QVERIFY(runner->answerFilePath() != answer);
    }

    // A prompt that looks like an option stays the prompt: the sandbox is
    // the one Orv asks for.
    void optionLikePrompt() {
        FakeAgentTool tool("ORV_CODEX_PATH");
        tool.setScript("exit 0\n");
        ExecRunnerOwner owner(ExecTool::codex);
        owner.runner->send(u"--sandbox x"_s);
        QVERIFY(owner.waitForCloses());
        const QStringList arguments = tool.arguments();
        QCOMPARE(arguments.size(), 14);
        // Indexes 8 and 9 hold the sandbox option and its value. The prompt's own "--sandbox x"
        // stays one argument at index 13, behind the "--" at 12.
        QCOMPARE(arguments.mid(8, 2), (QStringList{u"--sandbox"_s, u"workspace-write"_s}));
        QCOMPARE(arguments.mid(12), (QStringList{u"--"_s, u"--sandbox x"_s}));
    }
};

ORV_TEST_MAIN(CodexExecRunnerTest)
#include "tst_CodexExecRunner.moc"
