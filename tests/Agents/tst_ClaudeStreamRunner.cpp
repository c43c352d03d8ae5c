// SPDX-License-Identifier: GPL-3.0-or-later
#include "AgentEventText.h"
#include "Agents/Runners/AgentChildEnvironment.h"
#include "Agents/Runners/ClaudeStreamRunner.h"
#include "Agents/Runners/StderrLog.h"
#include "Core/Process/ProcessReaper.h"
#include "FakeAgentTool.h"
#include "LogCapture.h"
#include "OrvTest.h"
#include "Platform/fake/FakeClock.h"

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <csignal>
#include <memory>

using namespace Qt::StringLiterals;
using Orv::AgentEvent;
using Orv::ClaudeStreamRunner;
using Orv::FakeClock;
using Orv::PartialTextDelta;
using Orv::ProcessReaper;
using Orv::RunnerError;
using Orv::WorkspaceCWD;
using Orv::Testing::FakeAgentTool;
using Orv::Testing::LogCapture;
using Orv::Testing::waitUntil;

namespace {

const QUuid session(u"0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0"_s);

const QByteArray initLine =
    R"({"type":"system","subtype":"init","session_id":"0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0",)"
    R"("model":"haiku","tools":["Read"]})";
const QByteArray fragmentLine =
    R"({"type":"stream_event","event":{"type":"content_block_delta","index":0,)"
    R"("delta":{"type":"text_delta","text":"Hel"}}})";
const QByteArray assistantLine =
    R"({"type":"assistant","message":{"role":"assistant","content":[{"type":"text","text":"Hello"}]}})";
const QByteArray echoLine = R"({"type":"user","message":{"role":"user","content":"hi"}})";
const QByteArray resultLine =
    R"({"type":"result","subtype":"success","stop_reason":"end_turn","total_cost_usd":0.5})";

// A script line that prints `line` on standard output, with a line feed when
// `terminated`. The fake unescapes backslashes and reads one directive per
// line, so backslashes and line feeds are escaped.
QByteArray out(const QByteArray& line, bool terminated = true) {
    QByteArray escaped = line;
    escaped.replace("\\", "\\\\").replace("\n", "\\n");
    return "out " + escaped + (terminated ? "\\n" : "") + "\n";
}

// The owner's side of one runner: what its callbacks received, in order.
struct Owner {
    FakeClock clock;
    ProcessReaper reaper;
    QStringList seen;
    int closes = 0;
    bool dropOnClose = false;
    bool dropOnEvent = false;
    std::unique_ptr<ClaudeStreamRunner> runner;

    explicit Owner(ClaudeStreamRunner::Setup setup) { makeRunner(std::move(setup)); }

    // Replaces the runner (without stopping it) by a new one with the same
    // callbacks and reaper.
    void makeRunner(ClaudeStreamRunner::Setup setup) {
        Orv::AgentRunnerCallbacks callbacks;
        callbacks.onEvent = [this](const AgentEvent& event) {
            seen << Orv::Testing::describeEvent(event, session);
            if (dropOnEvent)
                runner.reset();
        };
        callbacks.onPartialDelta = [this](const PartialTextDelta& delta) {
            seen << u"delta("_s + QString::number(delta.blockIndex) + u", "_s + delta.text + u')';
        };
        callbacks.onClose = [this] {
            ++closes;
            seen << u"close"_s;
            if (dropOnClose)
                runner.reset();
        };
        runner = std::make_unique<ClaudeStreamRunner>(std::move(setup), std::move(callbacks),
                                                      reaper, clock);
    }

    bool waitForClose(int timeoutMs = 20000) {
        return Orv::Testing::waitUntil([this] { return closes > 0; }, timeoutMs);
    }

    // Starts the tool, sends `prompt` and runs until the close.
    bool answer(const QString& prompt, int timeoutMs = 20000) {
        if (runner->start())
            return false;
        runner->send(prompt);
        return waitForClose(timeoutMs);
    }
};

ClaudeStreamRunner::Setup setupIn(const QString& folder, bool resume = false) {
    return {u"orv-claude"_s, session, resume, WorkspaceCWD{QUrl::fromLocalFile(folder)},
            u"sonnet"_s};
}

QHash<QByteArray, QByteArray> environmentOf(const QProcessEnvironment& environment) {
    QHash<QByteArray, QByteArray> variables;
    for (const QString& name : environment.keys())
        variables.insert(name.toLocal8Bit(), environment.value(name).toLocal8Bit());
    return variables;
}

} // namespace

class ClaudeStreamRunnerTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void commandLine_data() {
        QTest::addColumn<bool>("resume");
        QTest::addColumn<QString>("sessionOption");
        QTest::newRow("new conversation") << false << u"--session-id"_s;
        QTest::newRow("resumed conversation") << true << u"--resume"_s;
    }

    // The exact arguments, the working folder, and Orv's environment with
    // only PATH replaced.
    void commandLine() {
        QFETCH(bool, resume);
        QFETCH(QString, sessionOption);
        FakeAgentTool tool("ORV_CLAUDE_PATH");
        tool.setScript("wait-eof\n");
        QTemporaryDir folder;
        Owner owner(setupIn(folder.path(), resume));
        QCOMPARE(owner.runner->start(), std::nullopt);
        QVERIFY(owner.runner->isRunning());
        QVERIFY(waitUntil([&] { return tool.hasRun(); }));

        QCOMPARE(
            tool.arguments(),
            (QStringList{u"--print"_s, u"--verbose"_s, u"--output-format"_s, u"stream-json"_s,
                         u"--input-format"_s, u"stream-json"_s, u"--include-partial-messages"_s,
                         u"--replay-user-messages"_s, u"--agent"_s, u"orv-claude"_s, u"--model"_s,
                         u"sonnet"_s, u"--setting-sources"_s, u"user"_s, u"--permission-mode"_s,
                         u"bypassPermissions"_s, sessionOption,
                         u"0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0"_s}));
        QCOMPARE(tool.workingFolder(), QDir(folder.path()).canonicalPath());
        QHash<QByteArray, QByteArray> expected =
            environmentOf(QProcessEnvironment::systemEnvironment());
        expected.insert("PATH", Orv::childProcessPATH().toLocal8Bit());
        QCOMPARE(tool.environment(), expected);
        // Orv ignores SIGPIPE, so a write to an ended tool fails instead of
        // ending it; the tool itself starts with the default.
        struct sigaction action {};
        sigaction(SIGPIPE, nullptr, &action);
        QVERIFY(action.sa_handler == SIG_IGN);
        QCOMPARE(tool.read(1, "sigpipe"), QByteArray("default\n"));

        owner.runner->stop();
        QVERIFY(owner.waitForClose());
    }

    // A prompt with line feeds and quotes goes out as one compact JSON line.
    void promptIsOneCompactLine() {
        FakeAgentTool tool("ORV_CLAUDE_PATH");
        tool.setScript("wait-lines 2\nexit 0\n");
        QTemporaryDir folder;
        Owner owner(setupIn(folder.path()));
        QCOMPARE(owner.runner->start(), std::nullopt);
        const QString prompt = u"  first line\nsays \"hi\" \\ é 😀\r\n"_s;
        owner.runner->send(prompt);
        owner.runner->send(u"second"_s);
        QVERIFY(owner.waitForClose());

        const QList<QByteArray> lines = tool.inputLines();
        QCOMPARE(lines.size(), 2);
        const QJsonObject expected{
            {u"type"_s, u"user"_s},
            {u"message"_s, QJsonObject{{u"role"_s, u"user"_s}, {u"content"_s, prompt}}}};
        const QJsonDocument sent = QJsonDocument::fromJson(lines.at(0));
        QCOMPARE(sent.object(), expected);
        QCOMPARE(lines.at(0), sent.toJson(QJsonDocument::Compact));
        QCOMPARE(QJsonDocument::fromJson(lines.at(1)).object().value(u"message"_s)[u"content"_s],
                 u"second"_s);
        QCOMPARE(tool.read(1, "stdin").size(), lines.at(0).size() + lines.at(1).size() + 2);
    }

    // Fragments, events and the last line without its line feed arrive in
    // order, then one close once the tool has ended; the echoed prompt and
    // stderr make no event.
    void answerEndToEnd() {
        FakeAgentTool tool("ORV_CLAUDE_PATH");
        tool.setScript(out(initLine) + "wait-lines 1\n" + out(echoLine) + out(fragmentLine) +
                       "err Warning: x\n" + "sleep 50\n" + out(assistantLine) + "out \\n\n" +
                       "out not json\\n\n" + out(resultLine, false) + "exit 0\n");
        QTemporaryDir folder;
        Owner owner(setupIn(folder.path()));
        owner.dropOnClose = true;
        LogCapture log;
        QCOMPARE(owner.runner->start(), std::nullopt);
        owner.runner->send(u"hi"_s);
        QVERIFY(owner.waitForClose());
        QCOMPARE(owner.seen,
                 (QStringList{u"init(0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0, haiku, [Read])"_s,
                              u"delta(0, Hel)"_s, u"assistant(Hello)"_s,
                              u"completion(end_turn, 0.5, -, -, -)"_s, u"close"_s}));
        QCOMPARE(log.lines(), QStringList{u"orv claude stderr: Warning: x"_s});
        QTest::qWait(50);
        QCOMPARE(owner.closes, 1);
        QCOMPARE(owner.runner, nullptr);
    }

    // An owner that drops the runner from inside a callback gets nothing
    // more, though the same chunk holds more lines and the end follows.
    void droppedInsideACallback() {
        FakeAgentTool tool("ORV_CLAUDE_PATH");
        QByteArray all = initLine + "\n" + assistantLine + "\n" + resultLine + "\n" + initLine;
        tool.setScript(out(all, false) + "exit 0\n");
        QTemporaryDir folder;
        Owner owner(setupIn(folder.path()));
        owner.dropOnEvent = true;
        QCOMPARE(owner.runner->start(), std::nullopt);
        QVERIFY(waitUntil([&] { return owner.runner == nullptr; }));
        QVERIFY(waitUntil([&] { return tool.exitMark().has_value(); }));
        QTest::qWait(50);
        QCOMPARE(owner.seen,
                 QStringList{u"init(0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0, haiku, [Read])"_s});
        QCOMPARE(owner.closes, 0);
    }

    void startFailures_data() {
        QTest::addColumn<QByteArray>("toolPath");
        QTest::addColumn<bool>("launcherFolderRefused");
        QTest::addColumn<QString>("description");
        QTest::newRow("no tool anywhere")
            << QByteArray() << false
            << u"claude CLI not found on PATH or in the usual install folders; set "
               u"ORV_CLAUDE_PATH to its full path"_s;
        QTest::newRow("launcher folder refused")
            << QByteArray(ORV_FAKE_AGENT) << true
            << u"failed to launch claude: the folder "_s + WorkspaceCWD::launcherDefaultPath() +
                   u" is not a private folder of this user"_s;
        QTest::newRow("working folder missing")
            << QByteArray(ORV_FAKE_AGENT) << false
            << u"failed to launch claude: chdir: No such file or directory"_s;
    }

    void startFailures() {
        QFETCH(QByteArray, toolPath);
        QFETCH(bool, launcherFolderRefused);
        QFETCH(QString, description);
        FakeAgentTool tool("ORV_CLAUDE_PATH");
        tool.setScript("exit 0\n");
        Orv::Testing::ScopedEnvironmentVariable variable(
            "ORV_CLAUDE_PATH", toolPath.isEmpty() ? std::nullopt : std::optional(toolPath));
        QTemporaryDir folder;
        ClaudeStreamRunner::Setup setup = setupIn(folder.filePath(u"missing"_s));
        if (launcherFolderRefused)
            setup.cwd = std::nullopt;
        Owner owner(setup);
        const std::optional<RunnerError> error = owner.runner->start();
        QVERIFY(error);
        QCOMPARE(error->localizedDescription(), description);
        QVERIFY(!owner.runner->isRunning());
        QVERIFY(!tool.hasRun());
        owner.runner->send(u"lost"_s);
        QTest::qWait(20);
        QVERIFY(owner.seen.isEmpty());
    }

    // A second start fails and leaves the first tool running.
    void startTwice() {
        FakeAgentTool tool("ORV_CLAUDE_PATH");
        tool.setScript("wait-eof\nexit 0\n");
        QTemporaryDir folder;
        Owner owner(setupIn(folder.path()));
        QCOMPARE(owner.runner->start(), std::nullopt);
        const std::optional<RunnerError> second = owner.runner->start();
        QVERIFY(second);
        QCOMPARE(second->localizedDescription(), u"runner already started"_s);
        QVERIFY(waitUntil([&] { return tool.hasRun(); }));
        QVERIFY(!tool.hasRun(2));
        QVERIFY(FakeAgentTool::processExists(tool.pid()));
        QVERIFY(tool.exitMark() == std::nullopt);
        owner.runner->stop();
        QVERIFY(owner.waitForClose());
        // Stopped, the tool finishes by itself.
        QVERIFY(waitUntil([&] { return tool.exitMark().has_value(); }));
        QCOMPARE(tool.exitMark(), std::optional(0));
    }

    // The output ends with the prompt unanswered: one error says why, then
    // the close; a turn that was answered gets none.
    void unansweredPrompt_data() {
        QTest::addColumn<QByteArray>("ending");
        QTest::addColumn<QStringList>("seen");
        const QString close = u"close"_s;
        QTest::newRow("exit without a result")
            << QByteArray("exit 3\n")
            << QStringList{u"error(claude exited with status 3)"_s, close};
        QTest::newRow("error output explains")
            << QByteArray("err \\n  No conversation found with session ID x \\n\\n\nexit 1\n")
            << QStringList{u"error(No conversation found with session ID x)"_s, close};
        // 3009 bytes of error output: the last 2048 begin inside an "é".
        QTest::newRow("only the last 2 KB of error output")
            << QByteArray("err \xc3\xa9 abc\n").repeated(500) + "err \\n the end\nexit 1\n"
            << QStringList{u"error(abc"_s + u"é abc"_s.repeated(339) + u"\n the end)"_s, close};
        QTest::newRow("answered, then exit")
            << out(resultLine) + "exit 0\n"
            << QStringList{u"completion(end_turn, 0.5, -, -, -)"_s, close};
        QTest::newRow("answer on the last line without a line feed")
            << out(resultLine, false) + "exit 2\n"
            << QStringList{u"completion(end_turn, 0.5, -, -, -)"_s, close};
    }

    void unansweredPrompt() {
        QFETCH(QByteArray, ending);
        QFETCH(QStringList, seen);
        FakeAgentTool tool("ORV_CLAUDE_PATH");
        const QByteArray script = "wait-lines 1\n" + ending;
        tool.setScript(script);
        QTemporaryDir folder;
        Owner owner(setupIn(folder.path()));
        LogCapture log;
        QCOMPARE(owner.runner->start(), std::nullopt);
        owner.runner->send(u"hi"_s);
        QVERIFY(owner.waitForClose());
        QCOMPARE(owner.seen, seen);
    }

    // A prompt that cannot be written is logged and also reported, on a
    // later turn, as one error; Orv lives on.
    void promptAfterTheToolExited_data() {
        QTest::addColumn<bool>("afterClose");
        QTest::newRow("after its close") << true;
        QTest::newRow("before Orv saw it end") << false;
    }

    void promptAfterTheToolExited() {
        QFETCH(bool, afterClose);
        FakeAgentTool tool("ORV_CLAUDE_PATH");
        tool.setScript(out(resultLine) + "exit 0\n");
        QTemporaryDir folder;
        Owner owner(setupIn(folder.path()));
        LogCapture log;
        QCOMPARE(owner.runner->start(), std::nullopt);
        if (afterClose) {
            QVERIFY(owner.waitForClose());
        } else {
            // Without running the event loop, so QProcess has not noticed.
            QDeadlineTimer deadline(20000);
            while (!tool.exitMark() && !deadline.hasExpired())
                QThread::msleep(5);
            QThread::msleep(50);
        }
        owner.seen.clear();
        owner.runner->send(u"are you there?"_s);
        QVERIFY(owner.seen.isEmpty());
        QVERIFY(waitUntil([&] { return owner.seen.contains(u"close"_s) || afterClose; }));
        QTest::qWait(50);

        owner.seen.removeAll(u"close"_s);
        owner.seen.removeAll(u"completion(end_turn, 0.5, -, -, -)"_s);
        QCOMPARE(owner.seen.size(), 1);
        QVERIFY2(owner.seen.at(0).startsWith(u"error(failed to send prompt to claude: "_s),
                 qPrintable(owner.seen.at(0)));
        QCOMPARE(log.lines().size(), 1);
        QVERIFY(log.lines().at(0).startsWith(u"orv claude stdin write failed: "_s));
        if (afterClose) {
            QCOMPARE(owner.seen.at(0), u"error(failed to send prompt to claude: Broken pipe)"_s);
            QCOMPARE(log.lines().at(0), u"orv claude stdin write failed: Broken pipe"_s);
        }
    }

    // stop() mid-answer closes the input and sends no signal: the tool ends
    // its answer by itself in the reaper, and nothing more of it reaches the
    // owner, but the close on a later turn.
    void stopMidAnswer() {
        FakeAgentTool tool("ORV_CLAUDE_PATH");
        tool.setScript("wait-lines 1\n" + out(fragmentLine) + "wait-eof\nsleep 100\n" +
                       out(assistantLine) + out(resultLine) + "exit 0\n");
        QTemporaryDir folder;
        Owner owner(setupIn(folder.path()));
        QCOMPARE(owner.runner->start(), std::nullopt);
        owner.runner->send(u"hi"_s);
        QVERIFY(waitUntil([&] { return !owner.seen.isEmpty(); }));
        owner.runner->stop();
        QVERIFY(!owner.runner->isRunning());
        owner.runner->send(u"not sent"_s);
        QVERIFY(owner.waitForClose());
        QVERIFY(waitUntil([&] { return tool.exitMark().has_value(); }));
        QVERIFY(waitUntil([&] { return owner.reaper.count() == 0; }));
        QCOMPARE(owner.seen, (QStringList{u"delta(0, Hel)"_s, u"close"_s}));
        QCOMPARE(tool.inputLines().size(), 1);
        QCOMPARE(tool.exitMark(), std::optional(0));
        QVERIFY(tool.signalsCaught().isEmpty());
    }

    // A line past 64 MiB ends the tool's work with one error; the tool is
    // asked to terminate and finishes in the reaper.
    void aLineTooLongEndsTheTool() {
        FakeAgentTool tool("ORV_CLAUDE_PATH");
        tool.setScript("wait-lines 1\n" + out(initLine) + "repeat 66000 " + QByteArray(1024, 'x') +
                       "\n" + out(resultLine) + "wait-eof\nexit 0\n");
        QTemporaryDir folder;
        Owner owner(setupIn(folder.path()));
        // 64 MiB through a pipe takes a sanitized build on a busy machine
        // well past the usual wait.
        QVERIFY(owner.answer(u"hi"_s, 120000));
        QCOMPARE(owner.seen,
                 (QStringList{u"init(0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0, haiku, [Read])"_s,
                              u"error(claude output line too long)"_s, u"close"_s}));
        QVERIFY(!owner.runner->isRunning());
        QVERIFY(waitUntil([&] { return owner.reaper.count() == 0; }));
        QCOMPARE(tool.signalsCaught(), QList<int>{SIGTERM});
    }

    // A byte that is no UTF-8 in an answer line reads as U+FFFD; the line
    // and the answer are kept.
    void aBadByteCostsOneCharacter() {
        FakeAgentTool tool("ORV_CLAUDE_PATH");
        QByteArray answer = assistantLine;
        answer.replace("Hello", "Hel\xfflo");
        tool.setScript("wait-lines 1\n" + out(answer) + out(resultLine) + "exit 0\n");
        QTemporaryDir folder;
        Owner owner(setupIn(folder.path()));
        QVERIFY(owner.answer(u"hi"_s));
        QCOMPARE(owner.seen, (QStringList{u"assistant(Hel\uFFFDlo)"_s,
                                          u"completion(end_turn, 0.5, -, -, -)"_s, u"close"_s}));
    }

    // Standard error reaches the log a line at a time, secrets masked, at
    // most 4 KB of it; one line says how much more there was.
    void standardErrorIsLoggedBoundedAndMasked() {
        FakeAgentTool tool("ORV_CLAUDE_PATH");
        tool.setScript("err using OPENAI_API_KEY=sk-live-0123456789abcdef\\n\n"
                       "err Authorization: Bearer eyJhbGciOiJIUzI1NiJ9.e30.x\\n\n"
                       "repeat-err 1024 " +
                       QByteArray(99, 'w') + "\\n\n" + "wait-lines 1\n" + out(resultLine) +
                       "exit 0\n");
        QTemporaryDir folder;
        Owner owner(setupIn(folder.path()));
        LogCapture log;
        QVERIFY(owner.answer(u"hi"_s));
        const QStringList lines = log.lines();
        const QString prefix = u"orv claude stderr: "_s;
        QVERIFY(lines.size() > 3);
        QCOMPARE(lines.at(0), prefix + u"using OPENAI_API_KEY=***"_s);
        QCOMPARE(lines.at(1), prefix + u"Authorization: Bearer ***"_s);
        // Every line the tool wrote counts with its line feed.
        const qsizetype secretLines = 46 + 49;
        const qsizetype floodLines = lines.size() - 3;
        QCOMPARE(floodLines, (4096 - secretLines) / 100);
        for (const QString& line : lines.mid(2, floodLines))
            QCOMPARE(line, prefix + QString(99, u'w'));
        QCOMPARE(lines.constLast(),
                 prefix + QString::number(100 * (1024 - floodLines)) + u" more bytes not logged"_s);
        QVERIFY(!lines.join(u'\n').contains(u"sk-live"_s));
        QVERIFY(!lines.join(u'\n').contains(u"eyJ"_s));
    }

    // The forms a tool may print a secret in, and lines that stay as they
    // are. A line feed in `line` makes several lines of standard error.
    void redactsSecrets_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("masked");
        QTest::newRow("an API key")
            << u"key sk-ant-api03-AbC_d-9 rejected"_s << u"key sk-*** rejected"_s;
        QTest::newRow("a key variable")
            << u"ANTHROPIC_API_KEY=abc123 set"_s << u"ANTHROPIC_API_KEY=*** set"_s;
        QTest::newRow("a token with a colon")
            << u"github_token: ghp_x1"_s << u"github_token: ***"_s;
        QTest::newRow("a bearer token")
            << u"Authorization: bearer abc.def"_s << u"Authorization: bearer ***"_s;
        QTest::newRow("basic credentials")
            << u"Authorization: Basic dXNlcjpwYXNz"_s << u"Authorization: Basic ***"_s;
        QTest::newRow("a key variable naming a secret")
            << u"AWS_SECRET_ACCESS_KEY=wJalrXUtnFEMI/K7MDENG"_s << u"AWS_SECRET_ACCESS_KEY=***"_s;
        QTest::newRow("a secret with a colon")
            << u"CLIENT_SECRET: s3cr3t"_s << u"CLIENT_SECRET: ***"_s;
        QTest::newRow("a spaced assignment")
            << u"ACCESS_TOKEN = abc.def"_s << u"ACCESS_TOKEN = ***"_s;
        QTest::newRow("a bearer token in prose")
            << u"retrying with Bearer eyJhbGciOi.e30.x"_s << u"retrying with Bearer ***"_s;
        QTest::newRow("JSON camel-case key") << u"{\"apiKey\": \"abc123\", \"model\": \"m\"}"_s
                                             << u"{\"apiKey\": \"***\", \"model\": \"m\"}"_s;
        QTest::newRow("JSON snake-case key")
            << u"{\"api_key\":\"abc\\\"123\"}"_s << u"{\"api_key\":\"***\"}"_s;
        QTest::newRow("a key header") << u"x-api-key: abc123"_s << u"x-api-key: ***"_s;
        QTest::newRow("a password assignment") << u"connecting with password=hunter2 to db"_s
                                               << u"connecting with password=*** to db"_s;
        QTest::newRow("a key option and its argument")
            << u"exec tool --api-key abc123 --model m"_s << u"exec tool --api-key *** --model m"_s;
        QTest::newRow("a GitHub token")
            << u"cloning with ghp_16C7e42F292c6912E7710c838347Ae178B4a"_s
            << u"cloning with ghp_***"_s;
        QTest::newRow("an AWS access key id")
            << u"aws id AKIAIOSFODNN7EXAMPLE in use"_s << u"aws id AKIA*** in use"_s;
        QTest::newRow("a live payment key")
            << u"charge with sk_live_4eC39HqLyjWDarjtT1zdp7dc"_s << u"charge with sk_live_***"_s;
        QTest::newRow("a Slack bot token")
            << u"slack xoxb-123456-abcdef failed"_s << u"slack xoxb-*** failed"_s;
        QTest::newRow("a URL's user password")
            << u"fetching https://deploy:Pa55word@git.example.org/repo.git"_s
            << u"fetching https://deploy:***@git.example.org/repo.git"_s;
        QTest::newRow("a private key over lines")
            << u"-----BEGIN RSA PRIVATE KEY-----\nMIIEpAIBAAKCAQEA\nq83vEj9b\n"
               u"-----END RSA PRIVATE KEY-----\nnext"_s
            << u"-----BEGIN RSA PRIVATE KEY-----\n***\n***\n-----END RSA PRIVATE KEY-----\nnext"_s;
        QTest::newRow("a private key in one line")
            << u"-----BEGIN OPENSSH PRIVATE KEY-----b3BlbnNz-----END OPENSSH PRIVATE KEY-----"_s
            << u"-----BEGIN OPENSSH PRIVATE KEY-----***-----END OPENSSH PRIVATE KEY-----"_s;
        QTest::newRow("an armored PGP private key")
            << u"-----BEGIN PGP PRIVATE KEY BLOCK-----\nComment: backup\n\nlQOYBGXk2\n=Xk9s\n"
               u"-----END PGP PRIVATE KEY BLOCK-----\nnext"_s
            << u"-----BEGIN PGP PRIVATE KEY BLOCK-----\n***\n***\n***\n"
               u"-----END PGP PRIVATE KEY BLOCK-----\nnext"_s;
        QTest::newRow("a PGP private key in one line")
            << u"-----BEGIN PGP PRIVATE KEY BLOCK-----lQOYBGXk2-----END PGP PRIVATE KEY BLOCK-----"_s
            << u"-----BEGIN PGP PRIVATE KEY BLOCK-----***-----END PGP PRIVATE KEY BLOCK-----"_s;
        QTest::newRow("a bare JSON web token")
            << u"session eyJhbGciOiJIUzI1NiJ9.eyJzdWIiOiIxIn0.dBjftJeZ4CVP-mB92K27uhbU_1p1rwW expired"_s
            << u"session eyJ*** expired"_s;
        QTest::newRow("a cookie header")
            << u"> Cookie: sid=31d4d96e407aad42; lang=en"_s << u"> Cookie: ***"_s;
        QTest::newRow("a set-cookie header")
            << u"< set-cookie: id=a3fWa; Path=/; HttpOnly"_s << u"< set-cookie: ***"_s;
        QTest::newRow("a signed URL's sig")
            << u"GET https://cdn.example.org/v.mp4?exp=1735&sig=9f86d081884c7d65 200"_s
            << u"GET https://cdn.example.org/v.mp4?exp=1735&sig=*** 200"_s;
        QTest::newRow("a signed URL's signature")
            << u"https://files.example.net/c?signature=AbC%2Bd&se=1#top"_s
            << u"https://files.example.net/c?signature=***&se=1#top"_s;
        QTest::newRow("a presigned URL's signature")
            << u"https://b.s3.example.com/"
               u"k?X-Amz-Date=20261217T000000Z&X-Amz-Signature=fe5f80f77d5f"
               u"&X-Amz-Expires=60"_s
            << u"https://b.s3.example.com/k?X-Amz-Date=20261217T000000Z&X-Amz-Signature=***"
               u"&X-Amz-Expires=60"_s;
        for (const QString& plain :
             {u"the key is missing; ask-me"_s, u"Auth failed: check your login"_s,
              u"error at line 3: unexpected token"_s, u"key features: none"_s,
              u"see https://docs.example.org/setup#tokens or mail me@example.org"_s,
              u"--verbose --model sonnet"_s, u"signature check passed; the cookie jar is empty"_s,
              u"see https://example.org/docs?design=sig&page=2"_s})
            QTest::addRow("plain: %s", qPrintable(plain)) << plain << plain;
    }
    void redactsSecrets() {
        QFETCH(QString, line);
        QFETCH(QString, masked);
        LogCapture log;
        Orv::StderrLog errors(u"p: "_s);
        errors.append(QByteArray(line.toUtf8() + '\n'));
        errors.finish();
        QCOMPARE(log.lines(),
                 masked.split(u'\n').replaceInStrings(QRegularExpression(u"^"_s), u"p: "_s));
    }

    // A dropped runner calls nothing back and kills nothing: its tool goes to
    // the reaper, prints on (more than a pipe holds), ends by itself and is
    // collected.
    void droppedRunner_data() {
        QTest::addColumn<bool>("stopFirst");
        QTest::newRow("stopped, then dropped") << true;
        QTest::newRow("dropped while running") << false;
    }

    void droppedRunner() {
        QFETCH(bool, stopFirst);
        FakeAgentTool tool("ORV_CLAUDE_PATH");
        tool.setScript("wait-lines 1\n" + out(fragmentLine) + "wait-eof\n" + "repeat 20000 " +
                       out(fragmentLine).mid(4).chopped(1) + "\n" + "err late errors\\n\n" +
                       out(resultLine) + "exit 0\n");
        QTemporaryDir folder;
        Owner owner(setupIn(folder.path()));
        QSignalSpy reaped(&owner.reaper, &ProcessReaper::reaped);
        QCOMPARE(owner.runner->start(), std::nullopt);
        owner.runner->send(u"hi"_s);
        QVERIFY(waitUntil([&] { return !owner.seen.isEmpty(); }));
        if (stopFirst)
            owner.runner->stop();
        const QString key = owner.runner->sessionKey();
        QCOMPARE(key, u"0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0"_s);
        owner.runner.reset();
        const QStringList before = owner.seen;
        QVERIFY(owner.reaper.isAlive(key));

        QVERIFY(waitUntil([&] { return reaped.size() == 1; }));
        QCOMPARE(reaped.at(0).at(0).toString(), key);
        QCOMPARE(owner.seen, before);
        QCOMPARE(owner.closes, 0);
        QCOMPARE(tool.exitMark(), std::optional(0));
        QVERIFY(tool.signalsCaught().isEmpty());
        QVERIFY(!FakeAgentTool::processExists(tool.pid()));
        QVERIFY(!owner.reaper.isAlive(key));
    }

    // A dropped tool of the conversation still finishes its transcript in
    // the reaper: the next runner of that conversation launches only once the
    // reaper has collected it, with the prompts sent meanwhile. A stop drops
    // the wait; a launch that fails then arrives as an error and a close.
    void launchWaitsForTheReaper_data() {
        QTest::addColumn<QString>("ending");
        QTest::newRow("launched after the first tool exited") << u"launched"_s;
        QTest::newRow("stopped while waiting") << u"stopped"_s;
        QTest::newRow("folder gone while waiting") << u"failed"_s;
    }

    void launchWaitsForTheReaper() {
        QFETCH(QString, ending);
        FakeAgentTool tool("ORV_CLAUDE_PATH");
        tool.setScript("wait-eof\nsleep 500\nexit 0\n", 1);
        tool.setScript("wait-lines 1\nwait-eof\nexit 0\n", 2);
        QTemporaryDir home;
        const QString folder = home.filePath(u"work"_s);
        QVERIFY(QDir().mkpath(folder));
        Owner owner(setupIn(folder));
        QSignalSpy reaped(&owner.reaper, &ProcessReaper::reaped);
        QCOMPARE(owner.runner->start(), std::nullopt);
        owner.runner->send(u"one"_s);
        QVERIFY(waitUntil([&] { return tool.inputLines(1).size() == 1; }));
        owner.runner->stop();
        const QString key = owner.runner->sessionKey();
        owner.makeRunner(setupIn(folder, true));
        QVERIFY(owner.reaper.isAlive(key));

        QCOMPARE(owner.runner->start(), std::nullopt);
        QVERIFY(owner.runner->isRunning());
        QVERIFY(owner.runner->isWaitingForReaper());
        owner.runner->send(u"two"_s);
        if (ending == u"stopped"_s) {
            owner.runner->stop();
            QVERIFY(!owner.runner->isWaitingForReaper());
        } else if (ending == u"failed"_s) {
            QVERIFY(QDir(folder).removeRecursively());
        }
        QVERIFY(waitUntil([&] { return reaped.size() == 1; }));

        if (ending == u"launched"_s) {
            QVERIFY(waitUntil([&] { return tool.inputLines(2).size() == 1; }));
            // Run 2 started only after run 1 had written its exit mark.
            QCOMPARE(tool.exitMark(1), std::optional(0));
            QVERIFY(QFileInfo(tool.folder() + u"/run-1/exit"_s).lastModified() <=
                    QFileInfo(tool.folder() + u"/run-2/pid"_s).lastModified());
            QVERIFY(!owner.runner->isWaitingForReaper());
            QCOMPARE(QJsonDocument::fromJson(tool.inputLines(2).at(0))[u"message"_s][u"content"_s]
                         .toString(),
                     u"two"_s);
            QVERIFY(tool.arguments(2).contains(u"--resume"_s));
            owner.runner->stop();
            QVERIFY(owner.waitForClose());
            return;
        }
        // Nothing is launched once the reaper's turn has passed.
        for (int pass = 0; pass < 10; ++pass)
            QCoreApplication::sendPostedEvents();
        QVERIFY(!tool.hasRun(2));
        QVERIFY(!owner.runner->isRunning());
        if (ending == u"stopped"_s) {
            QVERIFY(owner.seen.isEmpty());
        } else {
            QVERIFY(owner.waitForClose());
            QCOMPARE(
                owner.seen,
                (QStringList{u"error(failed to launch claude: chdir: No such file or directory)"_s,
                             u"close"_s}));
        }
    }
};

ORV_TEST_MAIN(ClaudeStreamRunnerTest)
#include "tst_ClaudeStreamRunner.moc"
