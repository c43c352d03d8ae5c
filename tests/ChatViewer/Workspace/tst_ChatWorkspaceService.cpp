// SPDX-License-Identifier: GPL-3.0-or-later
#include "Agents/Runners/ClaudeStreamRunner.h"
#include "ChatViewer/Workspace/ChatWorkspaceService.h"
#include "ChatViewerFixture.h"
#include "FakeAgentTool.h"
#include "OrvTest.h"
#include "ScopedEnvironmentVariable.h"

#include <QPointer>
#include <QSet>
#include <QSignalSpy>

#include <algorithm>

using namespace Qt::StringLiterals;
using Orv::Agent;
using Orv::AgentEvent;
using Orv::AgentRun;
using Orv::AgentRunStatus;
using Orv::AgentSession;
using Orv::ChatHistoryEntry;
using Orv::SessionIndex;
using Orv::WorkspaceCWD;
using Orv::Testing::ChatServiceFixture;
using Orv::Testing::chatSessionID;
using Orv::Testing::FakeAgentTool;
using Orv::Testing::projectFolder;
using Orv::Testing::ReleasableChatHistoryRepository;
using Orv::Testing::waitUntil;

namespace {

// What a conversation says when `claude` is found nowhere: where Orv
// looked, and how to point it at the tool.
const QString claudeNotFound =
    u"claude CLI not found on PATH or in the usual install folders; set ORV_CLAUDE_PATH to "
    u"its full path"_s;

// The tool stays until its input ends.
const QByteArray idle = "wait-eof\nexit 0\n";

// The tool answers one prompt and exits.
const QByteArray answerOnceAndExit =
    "wait-lines 1\n" + Orv::Testing::claudeAnswerLines("Done") + "exit 0\n";

// The tool starts answering a prompt and then waits until its input ends.
const QByteArray streamsThenWaits =
    "wait-lines 1\n"
    R"(out {"type":"stream_event","event":{"type":"content_block_delta","index":0,)"
    R"("delta":{"type":"text_delta","text":"Hel"}}}\n)"
    "\n"
    "wait-eof\nexit 0\n";

const QDateTime storedAt(QDate(2026, 2, 1), QTime(9, 0), Qt::UTC);

AgentEvent userMessage(const QString& text) {
    return AgentEvent::make(AgentEvent::UserMessage{text, storedAt});
}

AgentEvent assistantText(const QString& text) {
    return AgentEvent::make(AgentEvent::AssistantText{text, storedAt});
}

QString keyOf(int number) {
    return SessionIndex::sessionKey(chatSessionID(number));
}

QString keyOf(const AgentSession& session) {
    return SessionIndex::sessionKey(session.claudeSessionUUID());
}

// The ids of `events`, in order: a copied event keeps its id.
QList<QUuid> idsOf(const QList<AgentEvent>& events) {
    QList<QUuid> ids;
    for (const AgentEvent& event : events)
        ids << event.id();
    return ids;
}

// The first call for the events of `sessionID` not in `released`.
qsizetype eventsCallOf(const ReleasableChatHistoryRepository& repository, const QUuid& sessionID,
                       const QSet<qsizetype>& released) {
    const auto& calls = repository.calls();
    for (qsizetype at = 0; at < calls.size(); ++at) {
        if (calls.at(at).events && calls.at(at).sessionID == sessionID && !released.contains(at))
            return at;
    }
    qFatal("no waiting call for that session");
}

} // namespace

class ChatWorkspaceServiceTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Without the tool a new chat still gets its index entry (saved to the
    // file), shows one failed turn with the start's error, has no runner,
    // and reads the history again on a later turn.
    void newChatWithoutTheTool() {
        Orv::Testing::ScopedEnvironmentVariable noTool("ORV_CLAUDE_PATH", std::nullopt);
        ChatServiceFixture fixture;
        const Agent& helper = fixture.agents.at(1);
        fixture.service->newChat(helper);

        AgentSession* session = fixture.workspace.activeSession();
        QVERIFY(session);
        QCOMPARE(session->agent(), helper);
        QVERIFY(!fixture.service->hasRunner());
        QCOMPARE(session->runs().size(), 1);
        const AgentRun& failed = *session->runs().first();
        QCOMPARE(failed.userPrompt(), QString());
        QCOMPARE(failed.status(), AgentRunStatus::failed(claudeNotFound));
        QCOMPARE(failed.events().size(), 1);
        QCOMPARE(failed.events().first().as<AgentEvent::StreamError>()->message, claudeNotFound);
        QVERIFY(!failed.endedAt());

        const SessionIndex::Entry expected{helper.id, helper.claudeAgentName, helper.displayName,
                                           fixture.clock.now()};
        QCOMPARE(fixture.index.entries().value(keyOf(*session)), expected);
        Orv::Testing::finishTurnAndWrites();
        const SessionIndex reread;
        QCOMPARE(reread.entries().value(keyOf(*session)), expected);

        QCOMPARE(fixture.repository.calls().size(), 1);
        QVERIFY(!fixture.repository.calls().first().events);
        QCOMPARE(fixture.repository.calls().first().cwd, fixture.workspace.cwd());
    }

    // A stored transcript becomes one completed turn, whose prompt is the
    // first user message (none: empty), and the tool resumes it; without a
    // transcript there is nothing to resume, so the tool starts the
    // conversation under its id.
    void openSession_data() {
        QTest::addColumn<QList<AgentEvent>>("events");
        QTest::addColumn<QString>("prompt");
        QTest::addColumn<QString>("option");

        const QList<AgentEvent> answered{assistantText(u"Hi"_s), userMessage(u"Why?"_s),
                                         assistantText(u"Because"_s), userMessage(u"And?"_s)};
        QTest::newRow("stored") << answered << u"Why?"_s << u"--resume"_s;
        QTest::newRow("stored without a user message")
            << QList<AgentEvent>{assistantText(u"Hello"_s)} << QString() << u"--resume"_s;
        QTest::newRow("no transcript") << QList<AgentEvent>() << QString() << u"--session-id"_s;
    }

    void openSession() {
        QFETCH(QList<AgentEvent>, events);
        QFETCH(QString, prompt);
        QFETCH(QString, option);
        FakeAgentTool claude("ORV_CLAUDE_PATH");
        claude.setScript(idle);
        ChatServiceFixture fixture;
        fixture.indexSession(1, fixture.agents.at(1));
        if (!events.isEmpty())
            fixture.repository.transcripts.insert(chatSessionID(1), events);

        fixture.service->openSession(chatSessionID(1));
        AgentSession* session = fixture.workspace.activeSession();
        QVERIFY(session);
        QCOMPARE(session->claudeSessionUUID(), chatSessionID(1));
        QCOMPARE(session->agent(), fixture.agents.at(1));
        QCOMPARE(session->startedAt(), fixture.index.entries().value(keyOf(1)).startedAt);
        if (events.isEmpty()) {
            QVERIFY(session->runs().isEmpty());
        } else {
            QCOMPARE(session->runs().size(), 1);
            const AgentRun& run = *session->runs().first();
            QCOMPARE(run.userPrompt(), prompt);
            QCOMPARE(idsOf(run.events()), idsOf(events));
            QCOMPARE(run.status(), AgentRunStatus::completed());
            QCOMPARE(run.startedAt(), session->startedAt());
            QVERIFY(!run.endedAt());
        }
        QVERIFY(fixture.service->hasRunner());
        QVERIFY(waitUntil([&] { return claude.hasRun(1); }));
        QCOMPARE(claude.argumentAfter(1, option), keyOf(1));
        QCOMPARE(claude.argumentAfter(1, u"--agent"_s), u"helper"_s);
        QCOMPARE(QUrl::fromLocalFile(claude.workingFolder(1)), fixture.workspace.cwd().url);
        // Opening a conversation does not read the history again.
        QCOMPARE(fixture.repository.calls().size(), 1);
    }

    // A conversation the index or the agents do not know opens nothing: the
    // runner is stopped (its tool's input ends) and the open conversation
    // stays, without a runner.
    void openUnknownSession_data() {
        QTest::addColumn<bool>("indexed");
        QTest::newRow("no index entry") << false;
        QTest::newRow("agent gone") << true;
    }

    void openUnknownSession() {
        QFETCH(bool, indexed);
        FakeAgentTool claude("ORV_CLAUDE_PATH");
        claude.setScript(idle);
        ChatServiceFixture fixture;
        fixture.indexSession(1, fixture.agents.at(0));
        fixture.repository.transcripts.insert(chatSessionID(1), {userMessage(u"Why?"_s)});
        if (indexed)
            fixture.indexSession(2, Orv::Testing::chatAgent(u"gone"_s, u"Gone"_s));
        fixture.service->openSession(chatSessionID(1));
        const QPointer<AgentSession> opened = fixture.workspace.activeSession();
        QVERIFY(fixture.service->hasRunner());

        QSignalSpy changes(&fixture.workspace, &Orv::ChatWorkspace::activeSessionChanged);
        fixture.service->openSession(chatSessionID(2));
        QVERIFY(!fixture.service->hasRunner());
        QCOMPARE(changes.size(), 0);
        QCOMPARE(fixture.workspace.activeSession(), opened.data());
        QCOMPARE(fixture.repository.calls().size(), 1);
        QVERIFY(waitUntil([&] { return claude.inputEnded(1); }));
        QVERIFY(!claude.hasRun(2));
    }

    // A new chat while a reply streams stops the old tool first; the old
    // conversation keeps what it had, receives nothing more, and goes on a
    // later turn.
    void newChatWhileAReplyStreams() {
        FakeAgentTool claude("ORV_CLAUDE_PATH");
        claude.setScript(streamsThenWaits, 1);
        claude.setScript(idle, 2);
        ChatServiceFixture fixture;
        fixture.indexSession(1, fixture.agents.at(0));
        fixture.repository.transcripts.insert(chatSessionID(1), {userMessage(u"Why?"_s)});
        fixture.service->openSession(chatSessionID(1));
        QPointer<AgentSession> old = fixture.workspace.activeSession();
        fixture.service->send(u"Go on"_s);
        QVERIFY(waitUntil([&] { return old->runs().last()->pendingPartialText() == u"Hel"_s; }));

        fixture.service->newChat(fixture.agents.at(1));
        AgentSession* fresh = fixture.workspace.activeSession();
        QVERIFY(fresh != old.data());
        QCOMPARE(fresh->agent(), fixture.agents.at(1));
        QVERIFY(fresh->runs().isEmpty());
        QVERIFY(waitUntil([&] { return claude.inputEnded(1) && claude.hasRun(2); }));
        QCOMPARE(claude.argumentAfter(2, u"--session-id"_s), keyOf(*fresh));
        QVERIFY(waitUntil([&] { return !old; }));
        QCOMPARE(fixture.workspace.activeSession(), fresh);
        QVERIFY(fixture.service->hasRunner());
        QCOMPARE(fixture.service->runner()->sessionKey(), keyOf(*fresh));
    }

    // What the old conversation held when the new chat began, checked before
    // it goes: the streamed text stays, nothing is added.
    void oldConversationKeepsWhatItHad() {
        FakeAgentTool claude("ORV_CLAUDE_PATH");
        claude.setScript(streamsThenWaits, 1);
        claude.setScript(idle, 2);
        ChatServiceFixture fixture;
        fixture.service->newChat(fixture.agents.at(0));
        AgentSession* old = fixture.workspace.activeSession();
        fixture.service->send(u"Go on"_s);
        QVERIFY(waitUntil([&] { return old->runs().last()->pendingPartialText() == u"Hel"_s; }));
        const QList<AgentEvent> had = old->runs().last()->events();

        fixture.service->newChat(fixture.agents.at(0));
        QCOMPARE(old->runs().size(), 1);
        QCOMPARE(idsOf(old->runs().last()->events()), idsOf(had));
        QCOMPARE(old->runs().last()->pendingPartialText(), u"Hel"_s);
    }

    // No runner when a prompt comes (a start failed, the tool ended): one is
    // started for it, resuming the conversation once the tool holds it, and
    // the prompt reaches it. When the start fails again, the prompt's own
    // turn fails instead of thinking for ever. No conversation: nothing.
    void sendWithoutRunner() {
        std::optional<FakeAgentTool> claude;
        ChatServiceFixture fixture;
        fixture.service->send(u"nobody"_s);
        QVERIFY(!fixture.workspace.activeSession());
        QVERIFY(!fixture.service->hasRunner());
        {
            Orv::Testing::ScopedEnvironmentVariable noTool("ORV_CLAUDE_PATH", std::nullopt);
            fixture.service->newChat(fixture.agents.at(0));
            fixture.service->send(u"anyone there?"_s);
        }
        AgentSession& session = *fixture.workspace.activeSession();
        QCOMPARE(session.runs().size(), 2);
        const AgentRun& unanswered = *session.runs().last();
        QCOMPARE(unanswered.userPrompt(), u"anyone there?"_s);
        QCOMPARE(unanswered.status(), AgentRunStatus::failed(claudeNotFound));
        QCOMPARE(unanswered.events().size(), 2);
        // The new chat's failed start said the same: it is said once, here.
        QVERIFY(session.runs().first()->events().isEmpty());
        QVERIFY(!session.isThinking());
        QVERIFY(!fixture.service->hasRunner());

        claude.emplace("ORV_CLAUDE_PATH");
        claude->setScript(answerOnceAndExit, 1);
        claude->setScript("wait-lines 1\nwait-eof\nexit 0\n", 2);
        // The tool never held the conversation: it starts it under its id.
        fixture.service->send(u"first"_s);
        QVERIFY(fixture.service->hasRunner());
        QVERIFY(session.isThinking());
        QVERIFY(waitUntil([&] { return claude->exitMark(1).has_value(); }));
        QCOMPARE(claude->argumentAfter(1, u"--session-id"_s), keyOf(session));
        QCOMPARE(claude->claudePrompts(1), QStringList{u"first"_s});
        QVERIFY(waitUntil([&] { return !fixture.service->hasRunner(); }));
        QCOMPARE(session.runs().last()->status(), AgentRunStatus::completed());

        // The tool ended after its answer; the next prompt resumes.
        fixture.service->send(u"second"_s);
        QVERIFY(fixture.service->hasRunner());
        QVERIFY(waitUntil([&] { return claude->inputLines(2).size() == 1; }));
        QCOMPARE(claude->argumentAfter(2, u"--resume"_s), keyOf(session));
        QCOMPARE(claude->claudePrompts(2), QStringList{u"second"_s});
        QCOMPARE(session.runs().last()->userPrompt(), u"second"_s);
        QVERIFY(session.isThinking());
    }

    // The sidebar's "N turns · ago" comes from the stored transcripts: once
    // the tool completes a turn, the history is read again and shows it.
    void completedTurnReadsTheHistoryAgain() {
        FakeAgentTool claude("ORV_CLAUDE_PATH");
        claude.setScript("wait-lines 1\n" + Orv::Testing::claudeAnswerLines("Done") +
                         "wait-eof\nexit 0\n");
        ChatServiceFixture fixture;
        const auto historyOf = [&](int turns) {
            ChatHistoryEntry entry;
            entry.summary.id = chatSessionID(1);
            entry.summary.turnCount = turns;
            entry.agent = fixture.agents.at(0);
            return QList<ChatHistoryEntry>{entry};
        };
        const QUrl folder = fixture.workspace.cwd().url;
        fixture.repository.histories.insert(folder, historyOf(1));
        fixture.service->loadHistory();
        QCOMPARE(fixture.workspace.history(), historyOf(1));
        fixture.indexSession(1, fixture.agents.at(0));
        fixture.repository.transcripts.insert(chatSessionID(1), {userMessage(u"Why?"_s)});
        fixture.service->openSession(chatSessionID(1));
        QVERIFY(fixture.service->hasRunner());
        const qsizetype readsBefore = fixture.repository.calls().size();

        // The tool writes the second turn to its transcript as it answers.
        fixture.repository.histories.insert(folder, historyOf(2));
        fixture.service->send(u"And then?"_s);
        AgentSession& session = *fixture.workspace.activeSession();
        QVERIFY(waitUntil(
            [&] { return session.runs().last()->status() == AgentRunStatus::completed(); }));
        QVERIFY(waitUntil([&] { return fixture.workspace.history() == historyOf(2); }));
        QCOMPARE(fixture.repository.calls().size(), readsBefore + 1);
        QVERIFY(!fixture.repository.calls().last().events);
    }

    // A conversation the launcher's tool still works on: opening it here
    // starts no second tool; a prompt waits, its turn says why, and goes to
    // the tool that starts once the launcher's has ended.
    void openWhileTheLaunchersToolLives() {
        FakeAgentTool claude("ORV_CLAUDE_PATH");
        claude.setScript(idle);
        ChatServiceFixture fixture;
        fixture.indexSession(1, fixture.agents.at(0));
        fixture.repository.transcripts.insert(chatSessionID(1), {userMessage(u"stored"_s)});
        Orv::ClaudeStreamRunner launchers(
            {u"orv-claude"_s, chatSessionID(1), true, fixture.workspace.cwd(), u"haiku"_s}, {},
            fixture.reaper, fixture.clock);
        QVERIFY(!launchers.start());
        QVERIFY(waitUntil([&] { return claude.hasRun(1); }));

        fixture.service->openSession(chatSessionID(1));
        AgentSession& session = *fixture.workspace.activeSession();
        QVERIFY(fixture.service->hasRunner());
        QVERIFY(!claude.hasRun(2));
        fixture.service->send(u"from the viewer"_s);
        QVERIFY(waitUntil([&] {
            const QList<AgentEvent>& events = session.runs().last()->events();
            return std::any_of(events.cbegin(), events.cend(), [](const AgentEvent& event) {
                const auto* error = event.as<AgentEvent::StreamError>();
                return error && error->message == Orv::ClaudeStreamRunner::otherToolText();
            });
        }));
        QVERIFY(!claude.hasRun(2));

        launchers.stop();
        QVERIFY(waitUntil([&] { return claude.inputLines(2).size() == 1; }));
        QCOMPARE(claude.argumentAfter(2, u"--resume"_s), keyOf(1));
        QCOMPARE(claude.claudePrompts(2), QStringList{u"from the viewer"_s});
        QCOMPARE(claude.overlappingRuns(), 0);
    }

    // Overlapping opens, released in any order: the last one opened wins,
    // exactly one tool is left working, for its conversation, and every
    // other tool that started saw its input end. A prompt typed into the
    // previous conversation while an open waits starts a tool for it, which
    // the open stops when it lands.
    void overlappingOpens_data() {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<int>("opened");

        QTest::newRow("released in reverse")
            << QStringList{u"open 1"_s,    u"open 2"_s,    u"open 3"_s,
                           u"release 3"_s, u"release 2"_s, u"release 1"_s}
            << 3;
        QTest::newRow("released in order")
            << QStringList{u"open 1"_s,    u"open 2"_s,    u"open 3"_s,
                           u"release 1"_s, u"release 2"_s, u"release 3"_s}
            << 3;
        QTest::newRow("interleaved") << QStringList{u"open 1"_s, u"release 1"_s, u"open 2"_s,
                                                    u"open 3"_s, u"release 3"_s, u"release 2"_s}
                                     << 3;
        QTest::newRow("the same conversation again")
            << QStringList{u"open 1"_s, u"release 1"_s, u"open 1"_s, u"release 1"_s} << 1;
        QTest::newRow("a prompt while an open waits")
            << QStringList{u"open 1"_s, u"release 1"_s, u"open 2"_s, u"send"_s, u"release 2"_s}
            << 2;
    }

    void overlappingOpens() {
        QFETCH(QStringList, steps);
        QFETCH(int, opened);
        FakeAgentTool claude("ORV_CLAUDE_PATH");
        claude.setScript(idle);
        ChatServiceFixture fixture;
        for (int number = 1; number <= 3; ++number) {
            fixture.indexSession(number, fixture.agents.at(0));
            fixture.repository.transcripts.insert(chatSessionID(number), {userMessage(u"Why?"_s)});
        }
        fixture.repository.holdAnswers = true;
        QSet<qsizetype> released;
        for (const QString& step : steps) {
            const int number = step.section(u' ', 1).toInt();
            if (step.startsWith(u"open"_s)) {
                fixture.service->openSession(chatSessionID(number));
            } else if (step.startsWith(u"release"_s)) {
                const qsizetype call =
                    eventsCallOf(fixture.repository, chatSessionID(number), released);
                released.insert(call);
                fixture.repository.release(call);
            } else {
                fixture.service->send(u"meanwhile"_s);
            }
        }

        AgentSession* session = fixture.workspace.activeSession();
        QVERIFY(session);
        QCOMPARE(session->claudeSessionUUID(), chatSessionID(opened));
        QVERIFY(fixture.service->hasRunner());
        QCOMPARE(fixture.service->runner()->sessionKey(), keyOf(opened));
        // The one tool left is the open conversation's; every other ended.
        QVERIFY(waitUntil([&] {
            const int runs = claude.runsStarted();
            int working = 0;
            for (int run = 1; run <= runs; ++run) {
                if (!claude.inputEnded(run)) {
                    ++working;
                    if (claude.argumentAfter(run, u"--resume"_s) != keyOf(opened))
                        return false;
                }
            }
            return working == 1 && !fixture.service->runner()->isWaitingForReaper();
        }));
    }

    // Closing the window closes the conversation: the runner stops, and an
    // open still waiting when the window closed opens nothing and starts no
    // tool once its read ends. The folder stays.
    void closeEndsTheConversation_data() {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<int>("toolsStarted");
        QTest::newRow("close while an open waits")
            << QStringList{u"open"_s, u"close"_s, u"release"_s} << 0;
        QTest::newRow("close after the open")
            << QStringList{u"open"_s, u"release"_s, u"close"_s} << 1;
    }
    void closeEndsTheConversation() {
        QFETCH(QStringList, steps);
        QFETCH(int, toolsStarted);
        FakeAgentTool claude("ORV_CLAUDE_PATH");
        claude.setScript(idle);
        ChatServiceFixture fixture;
        fixture.indexSession(1, fixture.agents.at(0));
        fixture.repository.transcripts.insert(chatSessionID(1), {userMessage(u"Why?"_s)});
        fixture.repository.holdAnswers = true;
        const QUrl folder = fixture.workspace.cwdURL();
        for (const QString& step : steps) {
            if (step == u"open"_s)
                fixture.service->openSession(chatSessionID(1));
            else if (step == u"release"_s)
                fixture.repository.release(eventsCallOf(fixture.repository, chatSessionID(1), {}));
            else
                fixture.service->closeConversation();
        }
        QVERIFY(!fixture.workspace.activeSession());
        QVERIFY(!fixture.service->hasRunner());
        QCOMPARE(fixture.workspace.cwdURL(), folder);
        QVERIFY(waitUntil([&] { return claude.runsStarted() == toolsStarted; }));
        for (int run = 1; run <= toolsStarted; ++run)
            QVERIFY(waitUntil([&] { return claude.inputEnded(run); }));
    }

    // Overlapping history loads: a list read for a folder the workspace
    // left, or older than one already stored, is dropped, and only the
    // latest load ends the loading state. Call N answers one entry of N
    // turns.
    void overlappingHistoryLoads_data() {
        QTest::addColumn<bool>("switchFolder");
        QTest::addColumn<QList<int>>("releaseOrder");
        QTest::addColumn<bool>("firstStores");

        QTest::newRow("new folder, old answer last") << true << QList<int>{1, 0} << true;
        QTest::newRow("new folder, old answer first") << true << QList<int>{0, 1} << false;
        QTest::newRow("reload, old answer last") << false << QList<int>{1, 0} << true;
        QTest::newRow("reload, old answer first") << false << QList<int>{0, 1} << true;
    }

    void overlappingHistoryLoads() {
        QFETCH(bool, switchFolder);
        QFETCH(QList<int>, releaseOrder);
        QFETCH(bool, firstStores);
        ChatServiceFixture fixture;
        const auto answerOf = [&](int call) {
            ChatHistoryEntry entry;
            entry.summary.id = chatSessionID(1);
            entry.summary.turnCount = call + 1;
            entry.agent = fixture.agents.at(0);
            return QList<ChatHistoryEntry>{entry};
        };
        fixture.repository.holdAnswers = true;
        fixture.service->loadHistory();
        const WorkspaceCWD other = projectFolder(u"other"_s);
        if (switchFolder)
            fixture.service->switchCWD(other);
        else
            fixture.service->loadHistory();
        QCOMPARE(fixture.repository.calls().size(), 2);
        QVERIFY(fixture.workspace.isLoadingHistory());

        const auto release = [&](int call) {
            fixture.repository.histories.insert(fixture.repository.calls().at(call).cwd.url,
                                                answerOf(call));
            fixture.repository.release(call);
        };
        release(releaseOrder.at(0));
        QCOMPARE(fixture.workspace.isLoadingHistory(), releaseOrder.at(0) != 1);
        QCOMPARE(fixture.workspace.history(),
                 firstStores ? answerOf(releaseOrder.at(0)) : QList<ChatHistoryEntry>());
        release(releaseOrder.at(1));
        QCOMPARE(fixture.workspace.history(), answerOf(1));
        QVERIFY(!fixture.workspace.isLoadingHistory());
        QCOMPARE(fixture.workspace.cwd(),
                 switchFolder ? other : fixture.repository.calls().at(0).cwd);
    }
};

ORV_TEST_MAIN(ChatWorkspaceServiceTest)
#include "tst_ChatWorkspaceService.moc"
