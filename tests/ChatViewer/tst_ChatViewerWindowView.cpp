// SPDX-License-Identifier: GPL-3.0-or-later
// The chat viewer window's layout, offscreen: the empty state without the
// input bar, a new transcript view for each conversation opened, the history
// read when the window comes up, the status bar's folder and agent, and the
// window with a conversation in the light and dark themes.

#include "Agents/Sessions/AgentSession.h"
#include "ChatViewer/Input/InputBarKeys.h"
#include "ChatViewerFixture.h"
#include "Conversation/ConversationServices.h"
#include "Core/Async/Async.h"
#include "EventLoop.h"
#include "FakeAgentTool.h"
#include "OrvTest.h"
#include "Platform/fake/FakeClipboard.h"
#include "Platform/fake/FakeKeyboardLayout.h"
#include "Platform/linux/FreedesktopIcons.h"
#include "QmlViewFixture.h"
#include "ScopedEnvironmentVariable.h"
#include "ShownText.h"
#include "ViewKit/LauncherPalette.h"
#include "ViewKit/ViewKitServices.h"

#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(Orv_ViewKitPlugin)
Q_IMPORT_QML_PLUGIN(Orv_ConversationPlugin)
Q_IMPORT_QML_PLUGIN(Orv_ChatViewerPlugin)

using namespace Qt::StringLiterals;
using Orv::AgentEvent;
using Orv::ChatHistoryEntry;
using Orv::FakeKeyboardLayout;
using Orv::FreedesktopIcons;
using Orv::InputBarKeys;
using Orv::LauncherPalette;
using Orv::WorkspaceCWD;
using Orv::Testing::ChatServiceFixture;
using Orv::Testing::chatSessionID;
using Orv::Testing::QmlViewFixture;
using Orv::Testing::runPostedEvents;
using Orv::Testing::shownText;

namespace {

const QUrl viewUrl(u"qrc:/qt/qml/Orv/ChatViewer/ChatViewerView.qml"_s);

// The window's content over a workspace and service of a private home
// without the `claude` tool, unless the test gives it the fake one.
struct WindowHarness {
    explicit WindowHarness(std::shared_ptr<FreedesktopIcons> icons)
        : keys(&layout) {
        Orv::ViewKitServices::install(view.engine(), std::move(icons));
        Orv::ConversationServices::install(view.engine(), clipboard, fixture.clock);
    }

    // Stores conversation `number` of the first agent with `prompt` and a
    // reply.
    void store(int number, const QString& prompt, const QString& reply, int minutesAgo) {
        const auto& agent = fixture.agents.at(0);
        fixture.indexSession(number, agent);
        fixture.repository.transcripts.insert(
            chatSessionID(number),
            {AgentEvent::make(AgentEvent::UserMessage{prompt, fixture.clock.now()}),
             AgentEvent::make(AgentEvent::AssistantText{reply, fixture.clock.now()})});
        ChatHistoryEntry entry;
        entry.summary.id = chatSessionID(number);
        entry.summary.firstPrompt = prompt;
        entry.summary.startedAt = fixture.clock.now().addSecs(-3600);
        entry.summary.lastEventAt = fixture.clock.now().addSecs(-60 * minutesAgo);
        entry.summary.turnCount = 1;
        entry.agent = agent;
        history << entry;
        fixture.repository.histories.insert(fixture.workspace.cwdURL(), history);
    }

    bool load(QSize size = QSize(1000, 640)) {
        const bool loaded =
            view.loadUrl(viewUrl,
                         {{u"workspace"_s, QVariant::fromValue(&fixture.workspace)},
                          {u"service"_s, QVariant::fromValue(fixture.service.get())},
                          {u"keys"_s, QVariant::fromValue(&keys)}},
                         size);
        if (loaded)
            LauncherPalette::of(view.engine())->styleWindow(view.window());
        runPostedEvents();
        return loaded;
    }

    // From here on the `claude` tool is the fake one, which resumes a
    // conversation and waits for a prompt that never comes: an opened
    // conversation looks as it does with a working tool.
    void useIdleTool() {
        tool.emplace("ORV_CLAUDE_PATH");
        tool->setScript("wait-eof\nexit 0\n");
    }

    void open(int number) {
        fixture.service->startOpenSession(chatSessionID(number));
        runPostedEvents();
    }

    QQuickItem* item(const QString& name) const { return view.find(u"orv.chatViewer."_s + name); }
    bool shows(const QString& name) const {
        const QQuickItem* found = item(name);
        return found && found->isVisible();
    }

    Orv::Testing::ScopedEnvironmentVariable noTool{"ORV_CLAUDE_PATH", std::nullopt};
    // Outlives the fixture, whose reaper waits for the tool to end.
    std::optional<Orv::Testing::FakeAgentTool> tool;
    ChatServiceFixture fixture;
    Orv::FakeClipboard clipboard;
    FakeKeyboardLayout layout = FakeKeyboardLayout::usEnglish();
    InputBarKeys keys;
    QList<ChatHistoryEntry> history;
    QmlViewFixture view;
};

} // namespace

class ChatViewerWindowViewTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { m_icons = std::make_shared<FreedesktopIcons>(); }

    // No conversation: the empty state and no input bar; one opened: its
    // transcript over the input bar.
    void emptyStateHasNoInputBar() {
        WindowHarness harness(m_icons);
        harness.store(1, u"Why?"_s, u"Because."_s, 5);
        QVERIFY2(harness.load(), qPrintable(harness.view.errors()));
        QVERIFY(harness.shows(u"empty"_s));
        QVERIFY(!harness.item(u"inputBar"_s));
        QVERIFY(!harness.item(u"transcript"_s));

        harness.open(1);
        QTRY_VERIFY(harness.shows(u"transcript"_s));
        QVERIFY(!harness.shows(u"empty"_s));
        QVERIFY(harness.shows(u"inputBar"_s));
        // The transcript fills what the header, the bar and the status bar
        // leave.
        QQuickItem* transcript = harness.item(u"transcript"_s);
        QQuickItem* bar = harness.item(u"inputBar"_s);
        QVERIFY(transcript->mapToScene({0, transcript->height()}).y() <=
                bar->mapToScene({0, 0}).y() + 0.5);
        QVERIFY(transcript->height() > 300);

        harness.fixture.service->closeConversation();
        QTRY_VERIFY(harness.shows(u"empty"_s));
        QTRY_VERIFY(!harness.item(u"inputBar"_s));
    }

    // Another conversation, or the same one again, gets a new transcript
    // view.
    void eachConversationGetsANewTranscriptView() {
        WindowHarness harness(m_icons);
        harness.store(1, u"First"_s, u"One."_s, 5);
        harness.store(2, u"Second"_s, u"Two."_s, 9);
        QVERIFY2(harness.load(), qPrintable(harness.view.errors()));
        harness.open(1);
        QTRY_VERIFY(harness.item(u"transcript"_s));
        QPointer<QQuickItem> first = harness.item(u"transcript"_s);
        harness.open(2);
        QTRY_VERIFY(harness.item(u"transcript"_s) != first.data());
        QPointer<QQuickItem> second = harness.item(u"transcript"_s);
        QCOMPARE(harness.view.findAll(u"orv.chatViewer.transcript"_s).size(), 1);
        harness.open(2);
        QTRY_VERIFY(harness.item(u"transcript"_s) && harness.item(u"transcript"_s) != second);
        QCOMPARE(harness.view.findAll(u"orv.chatViewer.transcript"_s).size(), 1);
    }

    // The history is read as the window comes up, and again each time it
    // is shown.
    void historyReadWhenShown() {
        WindowHarness harness(m_icons);
        harness.store(1, u"First"_s, u"One."_s, 5);
        QVERIFY2(harness.load(), qPrintable(harness.view.errors()));
        QTRY_COMPARE(harness.fixture.workspace.history().size(), 1);
        const qsizetype reads = harness.fixture.repository.calls().size();
        harness.view.window()->hide();
        harness.store(2, u"Second"_s, u"Two."_s, 9);
        harness.view.window()->show();
        QTRY_COMPARE(harness.fixture.workspace.history().size(), 2);
        QCOMPARE(harness.fixture.repository.calls().size(), reads + 1);
    }

    // The folder as people read it, and the agent only while a
    // conversation is open.
    void statusBar_data() {
        // "HOME" stands for the test's private home folder.
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("shown");
        QTest::newRow("home") << u"HOME"_s << u"~"_s;
        QTest::newRow("below home") << u"HOME/src/orv"_s << u"~/src/orv"_s;
        QTest::newRow("sibling sharing the name") << u"HOME-old/src"_s << u"HOME-old/src"_s;
        QTest::newRow("outside home") << u"/tmp"_s << u"/tmp"_s;
    }
    void statusBar() {
        QFETCH(QString, folder);
        QFETCH(QString, shown);
        WindowHarness harness(m_icons);
        folder.replace(u"HOME"_s, QDir::homePath());
        shown.replace(u"HOME"_s, QDir::homePath());
        harness.store(1, u"Why?"_s, u"Because."_s, 5);
        QVERIFY2(harness.load(), qPrintable(harness.view.errors()));
        QCOMPARE(shownText(harness.item(u"statusBar.folder.text"_s)), u"~/project"_s);
        QVERIFY(!harness.shows(u"statusBar.agent"_s));
        harness.open(1);
        QTRY_VERIFY(harness.shows(u"statusBar.agent"_s));
        QCOMPARE(shownText(harness.item(u"statusBar.agent.text"_s)), u"Claude"_s);

        Orv::startTask([&](Orv::CancellationToken) -> QCoro::Task<> {
            // Named, not a temporary of the co_await: g++ 12 destroys such a
            // temporary twice.
            QCoro::Task<> switching =
                harness.fixture.service->switchCWD(WorkspaceCWD{QUrl::fromLocalFile(folder)});
            co_await switching;
        });
        QTRY_COMPARE(shownText(harness.item(u"statusBar.folder.text"_s)), shown);
        QVERIFY(!harness.shows(u"statusBar.agent"_s));
        QCOMPARE(harness.item(u"statusBar"_s)->height(), 22.0);
    }

    void screenshots_data() { Orv::Testing::addThemeRows(); }
    void screenshots() {
        QFETCH(QString, theme);
        for (const bool open : {true, false}) {
            WindowHarness harness(m_icons);
            LauncherPalette::of(harness.view.engine())->setThemeID(theme);
            harness.store(1, u"Why does the release build fail since yesterday's merge?"_s,
                          u"The merge dropped `parser.cpp` from the library. Adding it back "
                          u"fixes **both** undefined symbols:\n\n```cmake\n"
                          u"target_sources(orv PRIVATE parser.cpp)\n```"_s,
                          4);
            harness.store(2, u"Summarise the meeting notes in three bullet points"_s,
                          u"- one\n- two\n- three"_s, 60 * 26);
            QVERIFY2(harness.load(QSize(1200, 800)), qPrintable(harness.view.errors()));
            if (open) {
                harness.useIdleTool();
                harness.open(1);
                QTRY_VERIFY(harness.shows(u"transcript"_s));
                // The tool resumed the conversation, so no error row lies
                // under the answer.
                QTRY_VERIFY(harness.tool->hasRun());
                QCOMPARE(harness.tool->argumentAfter(1, u"--resume"_s),
                         chatSessionID(1).toString(QUuid::WithoutBraces));
                QVERIFY(harness.view.findAll(u"orv.chat.streamError"_s).isEmpty());
            }
            QTRY_COMPARE(harness.fixture.workspace.history().size(), 2);
            runPostedEvents();
            QVERIFY(!harness.view
                         .saveScreenshot(u"chat-viewer-window-"_s + (open ? u""_s : u"empty-"_s) +
                                         theme)
                         .isEmpty());
        }
    }

private:
    std::shared_ptr<FreedesktopIcons> m_icons;
};

ORV_GUI_TEST_MAIN(ChatViewerWindowViewTest)
#include "tst_ChatViewerWindowView.moc"
