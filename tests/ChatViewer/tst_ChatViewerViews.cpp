// SPDX-License-Identifier: GPL-3.0-or-later
#include "Agents/Sessions/AgentSession.h"
#include "ChatViewerFixture.h"
#include "EventLoop.h"
#include "OrvTest.h"
#include "Platform/linux/FreedesktopIcons.h"
#include "QmlViewFixture.h"
#include "ScopedEnvironmentVariable.h"
#include "ViewKit/LauncherPalette.h"
#include "ViewKit/ViewKitServices.h"

#include <QQuickItem>
#include <QtQml/qqmlextensionplugin.h>

#include <optional>

Q_IMPORT_QML_PLUGIN(Orv_ViewKitPlugin)
Q_IMPORT_QML_PLUGIN(Orv_ChatViewerPlugin)

using namespace Qt::StringLiterals;
using Orv::AgentEvent;
using Orv::ChatHistoryEntry;
using Orv::FreedesktopIcons;
using Orv::LauncherPalette;
using Orv::ViewKitServices;
using Orv::Testing::ChatServiceFixture;
using Orv::Testing::chatSessionID;
using Orv::Testing::QmlViewFixture;
using Orv::Testing::runPostedEvents;

namespace {

// The history's entry of conversation `number` with `agent`, last active
// `minutesAgo` before the fixture's noon.
ChatHistoryEntry entryOf(const ChatServiceFixture& fixture, int number, const Orv::Agent& agent,
                         const QString& prompt, int minutesAgo) {
    ChatHistoryEntry entry;
    entry.summary.id = chatSessionID(number);
    entry.summary.firstPrompt = prompt;
    entry.summary.startedAt = fixture.clock.now().addSecs(-3600 * 24);
    entry.summary.lastEventAt = fixture.clock.now().addSecs(-60 * minutesAgo);
    entry.summary.turnCount = number;
    entry.agent = agent;
    return entry;
}

// The workspace and service of a fixture, as the views take them.
QVariantMap propertiesOf(ChatServiceFixture& fixture) {
    return {{u"workspace"_s, QVariant::fromValue(&fixture.workspace)},
            {u"service"_s, QVariant::fromValue(fixture.service.get())}};
}

// A private home without the `claude` tool, a workspace with its service,
// and the sheet of the sidebar beside the header.
struct ViewHarness {
    explicit ViewHarness(std::shared_ptr<FreedesktopIcons> icons) {
        ViewKitServices::install(view.engine(), std::move(icons));
    }

    // Stores conversation `number` of `agent`: indexed, with a transcript
    // and in the history.
    void store(int number, const Orv::Agent& agent, const QString& prompt, int minutesAgo) {
        fixture.indexSession(number, agent);
        fixture.repository.transcripts.insert(
            chatSessionID(number),
            {AgentEvent::make(AgentEvent::UserMessage{prompt, fixture.clock.now()})});
        history << entryOf(fixture, number, agent, prompt, minutesAgo);
    }

    bool load(QSize size = QSize(900, 360)) {
        fixture.workspace.setHistory(history);
        const bool loaded = view.loadFile(qEnvironmentVariable("ORV_SOURCE_DIR") +
                                              u"/tests/ChatViewer/ChatViewerSheet.qml"_s,
                                          propertiesOf(fixture), size);
        if (loaded)
            LauncherPalette::of(view.engine())->styleWindow(view.window());
        return loaded;
    }

    QQuickItem* item(const QString& name) const { return view.find(u"orv.chatViewer."_s + name); }

    bool shows(const QString& name) const {
        const QQuickItem* found = item(name);
        return found && found->isVisible();
    }

    QString title() const { return item(u"title"_s)->property("text").toString(); }

    // The sidebar's rows, in list order.
    QList<QQuickItem*> rows() const {
        QList<QQuickItem*> found = view.findAll(u"orv.chatViewer.history.row"_s);
        std::sort(found.begin(), found.end(), [](QQuickItem* a, QQuickItem* b) {
            return a->property("index").toInt() < b->property("index").toInt();
        });
        return found;
    }

    void click(QQuickItem* target) {
        const QPointF center =
            target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
        QTest::mouseClick(view.window(), Qt::LeftButton, {}, center.toPoint());
        runPostedEvents();
    }

    Orv::Testing::ScopedEnvironmentVariable noTool{"ORV_CLAUDE_PATH", std::nullopt};
    ChatServiceFixture fixture;
    QList<ChatHistoryEntry> history;
    QmlViewFixture view;
};

} // namespace

class ChatViewerViewsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The machine's icons, found from the test program's own environment.
    void initTestCase() { m_icons = std::make_shared<FreedesktopIcons>(); }

    // While the history is read again the loading view replaces the list,
    // also over rows already there; the list comes back afterwards.
    void loadingOverEntries() {
        ViewHarness harness(m_icons);
        harness.store(1, harness.fixture.agents.at(0), u"Why?"_s, 5);
        harness.store(2, harness.fixture.agents.at(1), u"How?"_s, 10);
        harness.fixture.workspace.setIsLoadingHistory(true);
        QVERIFY2(harness.load(), qPrintable(harness.view.errors()));
        QVERIFY(harness.shows(u"history.loading"_s));
        QVERIFY(!harness.shows(u"history.list"_s));
        QVERIFY(!harness.shows(u"history.empty"_s));

        harness.fixture.workspace.setIsLoadingHistory(false);
        QVERIFY(!harness.shows(u"history.loading"_s));
        QVERIFY(harness.shows(u"history.list"_s));
        QCOMPARE(harness.rows().size(), 2);
        QStringList sections;
        for (QQuickItem* section : harness.view.findAll(u"orv.chatViewer.history.section"_s))
            sections << section->property("text").toString();
        sections.sort();
        QCOMPARE(sections, (QStringList{u"Claude"_s, u"Helper"_s}));
    }

    // A long history is one list whose rows are made as they scroll in, and
    // a pasted prompt of 100 KB is cut to a short first line before layout.
    void longHistoryAndPrompts() {
        ViewHarness harness(m_icons);
        const Orv::Agent& claude = harness.fixture.agents.at(0);
        const QString huge = QString(100 * 1024, u'x');
        harness.history << entryOf(harness.fixture, 1, claude, u"First line\n"_s + huge, 1)
                        << entryOf(harness.fixture, 2, claude, huge, 2);
        for (int number = 3; number <= 1000; ++number)
            harness.history << entryOf(harness.fixture, number, claude, u"Why?"_s, number);
        QVERIFY2(harness.load(), qPrintable(harness.view.errors()));
        const QList<QQuickItem*> rows = harness.rows();
        QVERIFY(!rows.isEmpty());
        QCOMPARE_LT(rows.size(), 50);
        const auto promptOf = [](QQuickItem* row) {
            return row->property("firstPrompt").toString();
        };
        QCOMPARE(promptOf(rows.at(0)), u"First line"_s);
        QCOMPARE(promptOf(rows.at(1)), QString(500, u'x'));
    }

    // No history: "No chats yet", a header with "New Chat" and no control.
    void emptyHistory() {
        ViewHarness harness(m_icons);
        QVERIFY2(harness.load(), qPrintable(harness.view.errors()));
        QVERIFY(harness.shows(u"history.empty"_s));
        QVERIFY(!harness.shows(u"history.list"_s));
        QCOMPARE(harness.title(), u"New Chat"_s);
        QVERIFY(!harness.shows(u"newChatButton"_s));
        for (QQuickItem* menu : harness.view.findAll(u"orv.chatViewer.newChatMenu"_s))
            QCOMPARE(menu->property("agentCount").toInt(), 0);
    }

    // The open conversation's row is highlighted; picking it again opens
    // nothing, a click on another row or Down opens that one.
    void selection() {
        ViewHarness harness(m_icons);
        const Orv::Agent& claude = harness.fixture.agents.at(0);
        harness.store(1, claude, u"Newest"_s, 1);
        harness.store(2, claude, u"Older"_s, 30);
        harness.store(3, claude, u"Oldest"_s, 60);
        QVERIFY2(harness.load(), qPrintable(harness.view.errors()));
        harness.fixture.service->openSession(chatSessionID(1));
        const qsizetype calls = harness.fixture.repository.calls().size();
        QList<QQuickItem*> rows = harness.rows();
        QCOMPARE(rows.size(), 3);
        QVERIFY(rows.at(0)->property("active").toBool());
        QVERIFY(!rows.at(1)->property("active").toBool());

        harness.click(rows.at(0));
        QCOMPARE(harness.fixture.repository.calls().size(), calls);

        harness.view.keyClick(Qt::Key_Down);
        runPostedEvents();
        QCOMPARE(harness.fixture.workspace.activeSession()->claudeSessionUUID(), chatSessionID(2));
        QVERIFY(harness.rows().at(1)->property("active").toBool());
        QVERIFY(!harness.rows().at(0)->property("active").toBool());

        harness.click(harness.rows().at(2));
        QCOMPARE(harness.fixture.workspace.activeSession()->claudeSessionUUID(), chatSessionID(3));
        QVERIFY(harness.rows().at(2)->property("active").toBool());
    }

    // Ctrl+N: a new chat with the open conversation's agent; with none
    // open, with "orv-claude", else the history's first agent, else none.
    void ctrlN_data() {
        QTest::addColumn<bool>("open");
        QTest::addColumn<bool>("claudeKnown");
        QTest::addColumn<QString>("expected");

        QTest::newRow("open, orv-claude known") << true << true << u"helper"_s;
        QTest::newRow("open, orv-claude unknown") << true << false << u"helper"_s;
        QTest::newRow("none open, orv-claude known") << false << true << u"orv-claude"_s;
        QTest::newRow("none open, orv-claude unknown") << false << false << u"alpha"_s;
    }

    void ctrlN() {
        QFETCH(bool, open);
        QFETCH(bool, claudeKnown);
        QFETCH(QString, expected);
        ViewHarness harness(m_icons);
        harness.fixture.agents << Orv::Testing::chatAgent(u"zed"_s, u"Zed"_s)
                               << Orv::Testing::chatAgent(u"alpha"_s, u"Alpha"_s);
        harness.store(1, harness.fixture.agents.at(1), u"Why?"_s, 5);
        harness.store(2, harness.fixture.agents.at(2), u"How?"_s, 6);
        harness.store(3, harness.fixture.agents.at(3), u"When?"_s, 7);
        if (!claudeKnown)
            harness.fixture.agents.removeFirst();
        QVERIFY2(harness.load(), qPrintable(harness.view.errors()));
        if (open)
            harness.fixture.service->openSession(chatSessionID(1));
        QCOMPARE(harness.shows(u"newChatButton"_s), open);

        harness.view.keyClick(Qt::Key_N, Qt::ControlModifier);
        const Orv::AgentSession* session = harness.fixture.workspace.activeSession();
        QVERIFY(session);
        QVERIFY(session->claudeSessionUUID() != chatSessionID(1));
        QCOMPARE(session->agent().claudeAgentName, expected);
        QCOMPARE(harness.title(), u"New Chat with "_s + session->agent().displayName);
    }

    // Ctrl+N with nothing open and no agent to offer does nothing.
    void ctrlNWithoutAgents() {
        ViewHarness harness(m_icons);
        harness.fixture.agents.clear();
        QVERIFY2(harness.load(), qPrintable(harness.view.errors()));
        harness.view.keyClick(Qt::Key_N, Qt::ControlModifier);
        QVERIFY(!harness.fixture.workspace.activeSession());
        QCOMPARE(harness.title(), u"New Chat"_s);
    }

    // The title follows the first message as it is sent, at once.
    void titleFollowsTheFirstMessage() {
        ViewHarness harness(m_icons);
        QVERIFY2(harness.load(), qPrintable(harness.view.errors()));
        harness.fixture.service->newChat(harness.fixture.agents.at(0));
        QCOMPARE(harness.title(), u"New Chat with Claude"_s);
        QVERIFY(harness.shows(u"newChatButton"_s));
        harness.fixture.service->send(u"Why is the sky blue?"_s);
        QCOMPARE(harness.title(), u"Why is the sky blue?"_s);
        harness.fixture.service->send(u"And the sea?"_s);
        QCOMPARE(harness.title(), u"Why is the sky blue?"_s);
    }

    // The menu offers each agent of the history once, by name; choosing
    // one starts a new chat with it.
    void newChatMenu() {
        ViewHarness harness(m_icons);
        harness.store(1, harness.fixture.agents.at(1), u"Why?"_s, 5);
        harness.store(2, harness.fixture.agents.at(1), u"How?"_s, 6);
        harness.store(3, harness.fixture.agents.at(0), u"When?"_s, 7);
        QVERIFY2(harness.load(), qPrintable(harness.view.errors()));
        QQuickItem* menuButton = harness.item(u"newChatMenu"_s);
        QCOMPARE(menuButton->property("agentCount").toInt(), 2);
        harness.click(menuButton);
        // The menu's items live in its popup, outside the item tree.
        QObject* menu = menuButton->findChild<QObject*>(u"orv.chatViewer.newChatMenu.menu"_s);
        QVERIFY(menu);
        QVERIFY(menu->property("visible").toBool());
        QStringList names;
        QList<QQuickItem*> items;
        for (int at = 0; at < menu->property("count").toInt(); ++at) {
            QQuickItem* item = nullptr;
            QVERIFY(QMetaObject::invokeMethod(menu, "itemAt", Q_RETURN_ARG(QQuickItem*, item),
                                              Q_ARG(int, at)));
            items << item;
            names << item->property("text").toString();
        }
        QCOMPARE(names, (QStringList{u"Claude"_s, u"Helper"_s}));
        harness.click(items.at(1));
        QCOMPARE(harness.fixture.workspace.activeSession()->agent(), harness.fixture.agents.at(1));
    }

    // For a person to look at, at 1x and (second ctest entry) 2x: light and
    // dark, long names and prompts with an open conversation, and an empty
    // history.
    void screenshots_data() {
        QTest::addColumn<QString>("theme");
        QTest::addColumn<bool>("empty");
        for (const QString& theme : {u"light"_s, u"dark"_s}) {
            QTest::newRow(qPrintable(theme + u"-history"_s)) << theme << false;
            QTest::newRow(qPrintable(theme + u"-empty"_s)) << theme << true;
        }
    }

    void screenshots() {
        QFETCH(QString, theme);
        QFETCH(bool, empty);
        ViewHarness harness(m_icons);
        LauncherPalette::of(harness.view.engine())->setThemeID(theme);
        harness.fixture.agents << Orv::Testing::chatAgent(
            u"reviewer"_s, u"A reviewer agent with a display name far too long for the sidebar"_s);
        if (!empty) {
            const auto& agents = harness.fixture.agents;
            harness.store(1, agents.at(0), u"Why does the build fail on the release branch?"_s, 3);
            harness.store(2, agents.at(0),
                          u"Write a migration that renames the column and keeps every old row "
                          u"readable by the previous release, then explain the rollback"_s,
                          60 * 26);
            harness.store(3, agents.at(1), u"Summarise the notes"_s, 60 * 24 * 9);
            harness.store(4, agents.at(2), u"Check the diff\nsecond line never shown"_s, 45);
        }
        QVERIFY2(harness.load(), qPrintable(harness.view.errors()));
        if (!empty) {
            harness.fixture.service->openSession(chatSessionID(2));
            runPostedEvents();
        }
        QVERIFY(
            !harness.view
                 .saveScreenshot(u"chat-viewer-"_s + theme + (empty ? u"-empty"_s : u"-history"_s))
                 .isEmpty());
    }

private:
    std::shared_ptr<FreedesktopIcons> m_icons;
};

ORV_GUI_TEST_MAIN(ChatViewerViewsTest)
#include "tst_ChatViewerViews.moc"
