// SPDX-License-Identifier: GPL-3.0-or-later
#include "AgentMode/AgentProvider.h"
#include "AgentMode/Commands/DeleteSessionCommand.h"
#include "AgentModeFixture.h"
#include "Agents/Runners/ClaudeStreamRunner.h"
#include "FakeAgentTool.h"
#include "OrvTest.h"
#include "ScopedEnvironmentVariable.h"

#include <QFileInfo>
#include <QJsonDocument>
#include <QSignalSpy>

#include <algorithm>

using namespace Qt::StringLiterals;
using Orv::Agent;
using Orv::AgentEvent;
using Orv::AgentProvider;
using Orv::AgentRun;
using Orv::AgentRunStatus;
using Orv::AgentSession;
using Orv::ClaudeStreamRunner;
using Orv::ConversationTab;
using Orv::SessionIndex;
using Orv::Testing::AgentModeHarness;
using Orv::Testing::argumentAfter;
using Orv::Testing::claudeAgent;
using Orv::Testing::FakeAgentTool;
using Orv::Testing::sessionID;
using Orv::Testing::waitUntil;

namespace {

// What a conversation says when `claude` is found nowhere: where Orv
// looked, and how to point it at the tool.
const QString claudeNotFound =
    u"claude CLI not found on PATH or in the usual install folders; set ORV_CLAUDE_PATH to "
    u"its full path"_s;

// The fake `claude` reads one prompt, answers it and exits.
const QByteArray answerOnceAndExit =
    "wait-lines 1\n"
    R"(out {"type":"assistant","message":{"role":"assistant","content":[{"type":"text","text":"Done"}]}}\n)"
    "\n"
    R"(out {"type":"result","subtype":"success","stop_reason":"end_turn"}\n)"
    "\n";

// The prompt texts run `run` of the tool read, in order.
QStringList promptsOf(const FakeAgentTool& tool, int run) {
    QStringList prompts;
    for (const QByteArray& line : tool.inputLines(run))
        prompts << QJsonDocument::fromJson(line)[u"message"_s][u"content"_s].toString();
    return prompts;
}

// The stream errors of `run`, in order.
QStringList errorsOf(const AgentRun& run) {
    QStringList messages;
    for (const AgentEvent& event : run.events()) {
        if (const auto* error = event.as<AgentEvent::StreamError>())
            messages << error->message;
    }
    return messages;
}

QString keyOf(const AgentSession& session) {
    return SessionIndex::sessionKey(session.claudeSessionUUID());
}

// When the fake's record `name` of run `run` was last written.
QDateTime writtenAt(const FakeAgentTool& tool, int run, const QString& name) {
    return QFileInfo(tool.folder() + u"/run-"_s + QString::number(run) + u'/' + name)
        .fileTime(QFileDevice::FileModificationTime);
}

// The runner another owner (the chat viewer) keeps for stored conversation
// `number`, over the launcher's reaper; what it reports goes to `events`.
std::unique_ptr<ClaudeStreamRunner> otherOwnersRunner(AgentModeHarness& harness, int number,
                                                      QList<AgentEvent>& events) {
    Orv::AgentRunnerCallbacks callbacks;
    callbacks.onEvent = [&events](const AgentEvent& event) { events << event; };
    ClaudeStreamRunner::Setup setup{claudeAgent().claudeAgentName, sessionID(number), true,
                                    Orv::WorkspaceCWD::launcherDefault(), u"haiku"_s};
    return std::make_unique<ClaudeStreamRunner>(std::move(setup), std::move(callbacks),
                                                harness.reaper, harness.clock);
}

// Whether `events` hold the stream error that tells of another owner's tool.
bool toldOfOtherTool(const QList<AgentEvent>& events) {
    return std::any_of(events.cbegin(), events.cend(), [](const AgentEvent& event) {
        const auto* error = event.as<AgentEvent::StreamError>();
        return error && error->message == ClaudeStreamRunner::otherToolText();
    });
}

} // namespace

class AgentRunnerWiringTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The tool is missing: the entry shows one failed turn with the start's
    // error; a prompt then fails its own turn instead of thinking for ever;
    // once the tool is there, the next prompt starts it on a new
    // conversation, since a tool that never ran stored nothing.
    void missingTool() {
        std::optional<FakeAgentTool> claude;
        AgentModeHarness harness;
        AgentProvider& provider = *harness.provider;
        {
            Orv::Testing::ScopedEnvironmentVariable noTool("ORV_CLAUDE_PATH", std::nullopt);
            harness.enter(claudeAgent());
            AgentSession& session = *harness.active().session();
            QVERIFY(!provider.runner());
            QCOMPARE(session.runs().size(), 1);
            const AgentRun& failed = *session.runs().first();
            QCOMPARE(failed.userPrompt(), QString());
            QCOMPARE(failed.status(), AgentRunStatus::failed(claudeNotFound));
            QCOMPARE(failed.events().size(), 1);
            QCOMPARE(errorsOf(failed), QStringList{claudeNotFound});

            provider.sendPrompt(u"anyone there?"_s);
            QCOMPARE(session.runs().size(), 2);
            const AgentRun& unanswered = *session.runs().last();
            QCOMPARE(unanswered.userPrompt(), u"anyone there?"_s);
            QCOMPARE(unanswered.status(), AgentRunStatus::failed(claudeNotFound));
            QVERIFY(!session.isThinking());
            QVERIFY(!provider.runner());
        }
        claude.emplace("ORV_CLAUDE_PATH");
        claude->setScript("wait-lines 1\nwait-eof\nexit 0\n");
        AgentSession& session = *harness.active().session();
        provider.sendPrompt(u"now?"_s);
        QVERIFY(provider.runner());
        QVERIFY(session.isThinking());
        QVERIFY(waitUntil([&] { return claude->inputLines(1).size() == 1; }));
        QCOMPARE(argumentAfter(claude->arguments(1), u"--session-id"_s), keyOf(session));
        QCOMPARE(promptsOf(*claude, 1), QStringList{u"now?"_s});
        QVERIFY(harness.active().toolHoldsConversation());
        QCOMPARE(harness.active().inputDraft(), QString());
    }

    // A tool that is missing is said once for what the user did: the mode's
    // entry says it, a prompt then says it in its own turn instead, and
    // the model chosen again (another start) still leaves one message.
    void missingToolIsSaidOnce_data() {
        QTest::addColumn<bool>("codex");
        QTest::newRow("codex") << true;
        QTest::newRow("claude") << false;
    }

    void missingToolIsSaidOnce() {
        QFETCH(bool, codex);
        const Agent agent = codex ? Agent::codex() : claudeAgent();
        Orv::Testing::ScopedEnvironmentVariable noTool(codex ? "ORV_CODEX_PATH" : "ORV_CLAUDE_PATH",
                                                       std::nullopt);
        AgentModeHarness harness;
        AgentProvider& provider = *harness.provider;
        harness.enter(agent);
        AgentSession& session = *harness.active().session();
        const auto allErrors = [&] {
            QStringList messages;
            for (const AgentRun* run : session.runs())
                messages << errorsOf(*run);
            return messages;
        };
        QCOMPARE(allErrors().size(), 1);
        const QString missing = allErrors().first();
        QVERIFY2(missing.startsWith(codex ? u"codex CLI not found"_s : u"claude CLI not found"_s),
                 qPrintable(missing));

        provider.setModel(session.selectedModelID());
        QCOMPARE(allErrors(), QStringList{missing});

        provider.sendPrompt(u"anyone there?"_s);
        QCOMPARE(allErrors(), QStringList{missing});
        const AgentRun& unanswered = *session.runs().last();
        QCOMPARE(unanswered.userPrompt(), u"anyone there?"_s);
        QCOMPARE(errorsOf(unanswered), QStringList{missing});
        QCOMPARE(unanswered.status(), AgentRunStatus::failed(missing));

        // A second prompt is a second failure of its own.
        provider.sendPrompt(u"still?"_s);
        QCOMPARE(allErrors(), (QStringList{missing, missing}));
    }

    // The tool ended after its answer: the runner is gone, and the next
    // prompt starts a new tool that resumes the conversation and gets it.
    void promptAfterTheToolExited() {
        FakeAgentTool claude("ORV_CLAUDE_PATH");
        AgentModeHarness harness;
        claude.setScript(answerOnceAndExit);
        AgentProvider& provider = *harness.provider;
        harness.enter(claudeAgent());
        harness.active().setInputDraft(u"left"_s);
        harness.active().setCaretLocation(3);
        provider.sendPrompt(u"one"_s);
        QCOMPARE(harness.active().inputDraft(), QString());
        QCOMPARE(harness.active().caretLocation(), 0);
        AgentSession& session = *harness.active().session();
        QVERIFY(waitUntil([&] { return !provider.runner(); }));
        QCOMPARE(session.runs().last()->status(), AgentRunStatus::completed());

        provider.sendPrompt(u"two"_s);
        QVERIFY(waitUntil([&] { return claude.inputLines(2).size() == 1; }));
        QCOMPARE(promptsOf(claude, 1), QStringList{u"one"_s});
        QCOMPARE(promptsOf(claude, 2), QStringList{u"two"_s});
        QCOMPARE(argumentAfter(claude.arguments(1), u"--session-id"_s), keyOf(session));
        QCOMPARE(argumentAfter(claude.arguments(2), u"--resume"_s), keyOf(session));
        QVERIFY(waitUntil([&] { return !session.isThinking(); }));
        QCOMPARE(session.runs().last()->status(), AgentRunStatus::completed());
    }

    // A switch mid-turn stops the runner: the unanswered turn fails instead
    // of thinking for ever, and nothing more of that tool reaches it.
    void switchMidTurn() {
        FakeAgentTool claude("ORV_CLAUDE_PATH");
        AgentModeHarness harness;
        claude.setScript("wait-lines 1\nwait-eof\nexit 0\n");
        AgentProvider& provider = *harness.provider;
        harness.enter(claudeAgent());
        AgentSession& first = *harness.active().session();
        provider.sendPrompt(u"long question"_s);
        QVERIFY(first.isThinking());
        QVERIFY(waitUntil([&] { return claude.inputLines(1).size() == 1; }));

        provider.newSession();

        QVERIFY(!first.isThinking());
        QCOMPARE(first.runs().size(), 1);
        QCOMPARE(first.runs().first()->status(),
                 AgentRunStatus::failed(u"Stopped before the agent answered"_s));
        QVERIFY(waitUntil([&] { return claude.hasRun(2); }));
        QCOMPARE(argumentAfter(claude.arguments(2), u"--session-id"_s),
                 keyOf(*harness.active().session()));
        QVERIFY(waitUntil([&] { return claude.exitMark(1).has_value(); }));
        QCOMPARE(first.runs().size(), 1);
    }

    // Two tabs, each with its own tool and prompt; back on the first tab its
    // conversation resumes only after its first tool (still finishing in the
    // reaper) has exited.
    void tabsKeepTheirConversations() {
        FakeAgentTool claude("ORV_CLAUDE_PATH");
        AgentModeHarness harness;
        claude.setScript(answerOnceAndExit + "wait-eof\nsleep 500\nexit 0\n", 1);
        claude.setScript("wait-lines 1\nwait-eof\nexit 0\n");
        AgentProvider& provider = *harness.provider;
        harness.enter(claudeAgent());
        AgentSession& first = *harness.active().session();
        const QUuid firstTab = harness.active().id();
        provider.sendPrompt(u"one"_s);
        QVERIFY(waitUntil([&] { return !first.isThinking(); }));

        provider.newSession();
        AgentSession& second = *harness.active().session();
        provider.sendPrompt(u"two"_s);
        QVERIFY(waitUntil([&] { return claude.inputLines(2).size() == 1; }));
        provider.cycleTab(1);
        QCOMPARE(provider.activeTabID(), firstTab);
        QVERIFY(waitUntil([&] { return claude.hasRun(3); }));

        QCOMPARE(promptsOf(claude, 1), QStringList{u"one"_s});
        QCOMPARE(promptsOf(claude, 2), QStringList{u"two"_s});
        QCOMPARE(argumentAfter(claude.arguments(1), u"--session-id"_s), keyOf(first));
        QCOMPARE(argumentAfter(claude.arguments(2), u"--session-id"_s), keyOf(second));
        QCOMPARE(argumentAfter(claude.arguments(3), u"--resume"_s), keyOf(first));
        QCOMPARE(claude.exitMark(1), std::optional(0));
        QVERIFY(writtenAt(claude, 1, u"exit"_s) <= writtenAt(claude, 3, u"pid"_s));
        // The first turn was answered: stopping its runner failed nothing.
        QCOMPARE(first.runs().last()->status(), AgentRunStatus::completed());
    }

    // One live tool per conversation, whichever owner starts second: the
    // second start waits (its prompt's turn says why) and its tool starts
    // only once the first owner's tool has ended, with the prompt it kept.
    void oneToolPerConversation_data() {
        QTest::addColumn<bool>("otherOwnerFirst");
        QTest::newRow("the launcher after the chat viewer") << true;
        QTest::newRow("the chat viewer after the launcher") << false;
    }
    void oneToolPerConversation() {
        QFETCH(bool, otherOwnerFirst);
        FakeAgentTool claude("ORV_CLAUDE_PATH");
        claude.setScript("wait-eof\nexit 0\n");
        AgentModeHarness harness;
        harness.store(1, claudeAgent(), u"stored"_s);
        QList<AgentEvent> otherEvents;
        std::unique_ptr<ClaudeStreamRunner> other;
        if (otherOwnerFirst) {
            other = otherOwnersRunner(harness, 1, otherEvents);
            QVERIFY(!other->start());
            QVERIFY(waitUntil([&] { return claude.hasRun(1); }));
        }
        harness.enter(claudeAgent());
        AgentSession& session = *harness.active().session();
        QCOMPARE(session.claudeSessionUUID(), sessionID(1));
        QVERIFY(harness.provider->runner());
        if (otherOwnerFirst) {
            QVERIFY(!claude.hasRun(2));
            harness.provider->sendPrompt(u"from the launcher"_s);
            QVERIFY(waitUntil([&] { return toldOfOtherTool(session.runs().last()->events()); }));
            QVERIFY(!claude.hasRun(2));
            other->stop();
        } else {
            QVERIFY(waitUntil([&] { return claude.hasRun(1); }));
            other = otherOwnersRunner(harness, 1, otherEvents);
            QVERIFY(!other->start());
            QVERIFY(!claude.hasRun(2));
            other->send(u"from the viewer"_s);
            QVERIFY(waitUntil([&] { return toldOfOtherTool(otherEvents); }));
            QVERIFY(!claude.hasRun(2));
            harness.provider->leaveAgentMode(harness.modeOf(claudeAgent()));
        }
        QVERIFY(waitUntil([&] { return claude.inputLines(2).size() == 1; }));
        QCOMPARE(promptsOf(claude, 2),
                 QStringList{otherOwnerFirst ? u"from the launcher"_s : u"from the viewer"_s});
        QCOMPARE(argumentAfter(claude.arguments(2), u"--resume"_s),
                 SessionIndex::sessionKey(sessionID(1)));
        QCOMPARE(claude.overlappingRuns(), 0);
        QCOMPARE(claude.runsStarted(), 2);
    }

    // Delete Session of a conversation the chat viewer still works on is
    // refused with a line for the user and changes nothing; one only the
    // launcher works on loses its tool first, and its transcript goes only
    // once that tool has ended.
    void deleteLiveConversation_data() {
        QTest::addColumn<bool>("openInOtherOwner");
        QTest::newRow("open in the chat viewer") << true;
        QTest::newRow("open only in the launcher") << false;
    }
    void deleteLiveConversation() {
        QFETCH(bool, openInOtherOwner);
        FakeAgentTool claude("ORV_CLAUDE_PATH");
        // Some last writes after its input ended.
        claude.setScript("wait-eof\nsleep 300\nexit 0\n");
        AgentModeHarness harness;
        harness.store(1, claudeAgent(), u"stored"_s);
        const QString transcript =
            Orv::JSONLSessionReader::transcriptPath(sessionID(1), Orv::Testing::launcherFolder());
        QList<AgentEvent> otherEvents;
        std::unique_ptr<ClaudeStreamRunner> other;
        if (openInOtherOwner) {
            other = otherOwnersRunner(harness, 1, otherEvents);
            QVERIFY(!other->start());
        }
        harness.enter(claudeAgent());
        QVERIFY(waitUntil([&] { return claude.hasRun(1); }));
        Orv::DeleteSessionCommand command(harness.provider);
        const std::optional<QString> failure =
            QCoro::waitFor(command.performReportingFailure(Orv::AnyCommandArgument(sessionID(1))));
        if (openInOtherOwner) {
            QCOMPARE(failure, std::optional(AgentProvider::deleteRefusedText()));
            QVERIFY(harness.index.entries().contains(keyOf(*harness.active().session())));
            QVERIFY(QFile::exists(transcript));
            QVERIFY(!claude.inputEnded(1));
        } else {
            QCOMPARE(failure, std::nullopt);
            QVERIFY(!harness.index.entries().contains(SessionIndex::sessionKey(sessionID(1))));
            QVERIFY(waitUntil([&] { return !QFile::exists(transcript); }));
            QVERIFY(claude.exitMark(1).has_value());
        }
        QCOMPARE(claude.overlappingRuns(), 0);
    }

    // A Codex prompt while one runs gets the runner's busy error.
    void codexWhileRunning() {
        FakeAgentTool codex("ORV_CODEX_PATH");
        AgentModeHarness harness;
        codex.setScript("sleep 300\nexit 0\n");
        AgentProvider& provider = *harness.provider;
        harness.enter(Agent::codex());
        AgentSession& session = *harness.active().session();
        provider.sendPrompt(u"first"_s);
        provider.sendPrompt(u"second"_s);
        QVERIFY(waitUntil(
            [&] { return errorsOf(*session.runs().at(1)).contains(u"Codex is still running"_s); }));
        QCOMPARE(session.runs().at(1)->userPrompt(), u"second"_s);
        QVERIFY(provider.runner());
        QVERIFY(waitUntil([&] { return codex.exitMark(1).has_value(); }));
        QVERIFY(!codex.hasRun(2));
    }

    // The chosen model restarts the runner, even when already chosen; an id
    // the runtime does not offer changes nothing.
    void modelChange() {
        FakeAgentTool claude("ORV_CLAUDE_PATH");
        AgentModeHarness harness;
        claude.setScript("wait-eof\nexit 0\n");
        AgentProvider& provider = *harness.provider;
        harness.enter(claudeAgent());
        AgentSession& session = *harness.active().session();
        QVERIFY(waitUntil([&] { return claude.hasRun(1); }));
        QCOMPARE(argumentAfter(claude.arguments(1), u"--model"_s), u"haiku"_s);

        provider.setModel(u"opus"_s);
        QCOMPARE(session.selectedModelID(), u"opus"_s);
        QVERIFY(waitUntil([&] { return claude.hasRun(2); }));
        QCOMPARE(argumentAfter(claude.arguments(2), u"--model"_s), u"opus"_s);
        provider.setModel(u"opus"_s);
        QVERIFY(waitUntil([&] { return claude.hasRun(3); }));

        QSignalSpy runnerChanged(&provider, &AgentProvider::runnerChanged);
        const Orv::AgentRunner* runner = provider.runner();
        provider.setModel(u"gpt-5.4"_s);
        provider.setModel(u"Opus"_s);
        QVERIFY(runnerChanged.isEmpty());
        QCOMPARE(provider.runner(), runner);
        QCOMPARE(session.selectedModelID(), u"opus"_s);
        // No start failed on the way.
        QVERIFY(session.runs().isEmpty());
    }

    // A link planted at the launcher's folder: the start fails as a visible
    // failed turn naming the folder.
    void launcherFolderRefused() {
        FakeAgentTool claude("ORV_CLAUDE_PATH");
        AgentModeHarness harness;
        const QString folder = Orv::WorkspaceCWD::launcherDefaultPath();
        QDir().mkpath(QFileInfo(folder).absolutePath());
        QDir(folder).removeRecursively();
        QVERIFY(QFile::link(harness.environment.root(), folder));
        harness.enter(claudeAgent());
        AgentSession& session = *harness.active().session();
        QVERIFY(!provider(harness).runner());
        QCOMPARE(session.runs().size(), 1);
        QCOMPARE(session.runs().first()->status().state(), AgentRunStatus::State::Failed);
        QVERIFY(session.runs().first()->status().message().contains(folder));
        QVERIFY(!claude.hasRun());
    }

private:
    static AgentProvider& provider(AgentModeHarness& harness) { return *harness.provider; }
};

ORV_TEST_MAIN(AgentRunnerWiringTest)
#include "tst_AgentRunnerWiring.moc"
