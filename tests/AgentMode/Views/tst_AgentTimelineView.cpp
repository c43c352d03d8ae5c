// SPDX-License-Identifier: GPL-3.0-or-later
#include "Agents/AgentSession.h"
#include "Conversation/ConversationServices.h"
#include "OrvTest.h"
#include "Platform/fake/FakeClipboard.h"
#include "Platform/fake/FakeClock.h"
#include "Platform/linux/FreedesktopIcons.h"
#include "QmlViewFixture.h"
#include "ShownText.h"
#include "ViewKit/LauncherPalette.h"
#include "ViewKit/ViewKitServices.h"

#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(Orv_ViewKitPlugin)
Q_IMPORT_QML_PLUGIN(Orv_ConversationPlugin)
Q_IMPORT_QML_PLUGIN(Orv_AgentModePlugin)

using namespace Orv;
using namespace Qt::StringLiterals;
using Orv::Testing::QmlViewFixture;
using Orv::Testing::shownText;

namespace {

const QByteArray viewSource = "import QtQuick\nimport Orv.AgentMode\nAgentTimelineView {}";

Agent helperAgent() {
    Agent agent = Agent::codex();
    agent.displayName = u"Helper"_s;
    return agent;
}

QVariantMap activeResult(AgentSession* session) {
    return {{u"kindName"_s, u"ActiveSessionResult"_s},
            {u"details"_s, QVariantMap{{u"session"_s, QVariant::fromValue<QObject*>(session)}}}};
}

} // namespace

// The agent timeline as the result list draws it: empty state, header,
// rows kept while a reply streams, scrolling only past the cap, the footer.
class AgentTimelineViewTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { m_icons = std::make_shared<FreedesktopIcons>(); }

    void emptyStateNamesTheAgent() {
        FakeClock clock;
        AgentSession session(helperAgent(), clock);
        QmlViewFixture view;
        install(view, clock);
        QVERIFY2(load(view, activeResult(&session)), qPrintable(view.errors()));
        QCOMPARE(shownText(view.find(u"orv.agent.timeline.empty"_s)),
                 u"Type a prompt and press Enter to talk to Helper."_s);
        QVERIFY(!view.find(u"orv.agent.timeline.usage"_s));
        QVERIFY(view.root()->height() > 0);
    }

    void anotherResultDrawsNothing() {
        FakeClock clock;
        QmlViewFixture view;
        install(view, clock);
        QVERIFY2(load(view, QVariantMap{{u"kindName"_s, u"AgentModeEntryResult"_s}}),
                 qPrintable(view.errors()));
        QCOMPARE(view.root()->implicitHeight(), 0.0);
        QVERIFY(!view.root()->isVisible());
    }

    // A tool row opened by a click stays open while a reply streams in and
    // another event arrives: the rows are kept, not rebuilt.
    void anOpenedToolRowStaysOpen() {
        FakeClock clock;
        AgentSession session(helperAgent(), clock);
        session.beginRun(u"Build it"_s);
        session.appendEvent(AgentEvent::make(
            AgentEvent::ToolUse{u"t1"_s, u"Bash"_s, uR"({"command": "make"})"_s, clock.now()}));
        session.appendEvent(
            AgentEvent::make(AgentEvent::ToolResult{u"t1"_s, u"built"_s, false, clock.now()}));
        QmlViewFixture view;
        install(view, clock);
        QVERIFY2(load(view, activeResult(&session)), qPrintable(view.errors()));
        QQuickItem* row = view.find(u"orv.chat.toolUse"_s);
        QVERIFY(row);
        QMetaObject::invokeMethod(row, "toggle");
        QVERIFY(row->property("expanded").toBool());
        const QPointer<QQuickItem> kept(row);
        for (int delta = 0; delta < 50; ++delta)
            session.applyPartialDelta({0, u"word "_s});
        session.appendEvent(AgentEvent::make(AgentEvent::AssistantText{u"Done."_s, clock.now()}));
        QCOMPARE(view.find(u"orv.chat.toolUse"_s), kept.data());
        QVERIFY(kept && kept->property("expanded").toBool());
    }

    // As tall as its content while that fits; past the cap it scrolls.
    void scrollsOnlyPastTheCap() {
        FakeClock clock;
        AgentSession session(helperAgent(), clock);
        session.beginRun(u"One"_s);
        QmlViewFixture view;
        install(view, clock);
        QVERIFY2(load(view, activeResult(&session)), qPrintable(view.errors()));
        QQuickItem* list = view.find(u"orv.agent.timeline.list"_s);
        QVERIFY(!view.root()->property("scrolls").toBool());
        QVERIFY(!list->property("interactive").toBool());
        QCOMPARE(view.root()->implicitHeight(), list->property("contentHeight").toReal());
        for (int turn = 0; turn < 20; ++turn) {
            session.appendEvent(AgentEvent::make(AgentEvent::AssistantText{
                u"A reply long enough to take a line or two."_s, clock.now()}));
        }
        QTRY_VERIFY(view.root()->property("scrolls").toBool());
        QVERIFY(list->property("interactive").toBool());
        QCOMPARE(view.root()->implicitHeight(), view.root()->property("maximumHeight").toReal());
    }

    // The footer shows once the conversation cost something.
    void footerShowsTheSums() {
        FakeClock clock;
        AgentSession session(helperAgent(), clock);
        session.beginRun(u"One"_s);
        session.appendEvent(
            AgentEvent::make(AgentEvent::Completion{u"end_turn"_s, {}, 1000, 10, 20}));
        QmlViewFixture view;
        install(view, clock);
        QVERIFY2(load(view, activeResult(&session)), qPrintable(view.errors()));
        QVERIFY(!view.find(u"orv.agent.timeline.usage"_s));
        session.appendEvent(
            AgentEvent::make(AgentEvent::Completion{u"end_turn"_s, 0.01234, 1000, 12345, 999}));
        QTRY_VERIFY(view.find(u"orv.agent.timeline.usage"_s));
        QStringList texts;
        for (QQuickItem* text : view.findAll(u"orv.agent.timeline.usageText"_s))
            texts << shownText(text);
        QCOMPARE(texts, (QStringList{u"12.4k in"_s, u"1.0k out"_s, u"$0.0123"_s}));
    }

    // The chip copies the whole conversation, built at the click.
    void copyChipCopiesTheTranscript() {
        FakeClock clock;
        AgentSession session(helperAgent(), clock);
        session.beginRun(u"One"_s);
        QmlViewFixture view;
        install(view, clock);
        QVERIFY2(load(view, activeResult(&session)), qPrintable(view.errors()));
        QQuickItem* chip = view.find(u"orv.agent.timeline.copy"_s);
        QVERIFY(chip && chip->isVisible());
        QCOMPARE(chip->property("toolTipText").toString(), u"Copy entire conversation"_s);
        QVERIFY(QMetaObject::invokeMethod(chip, "copy"));
        QVERIFY(m_clipboard.text().has_value());
        QVERIFY(m_clipboard.text()->endsWith(u"\n\nYou:\nOne"_s));
    }

    // Light and dark: a tool row, a streaming row and the footer; and the
    // empty state.
    void screenshots_data() { Orv::Testing::addThemeRows(); }
    void screenshots() {
        QFETCH(QString, theme);
        FakeClock clock;
        AgentSession session(helperAgent(), clock);
        AgentSession empty(helperAgent(), clock);
        session.beginRun(u"Why does the release build fail since yesterday's merge?"_s);
        session.appendEvent(AgentEvent::make(AgentEvent::SessionInit{
            session.claudeSessionUUID(), u"gpt-5"_s, {u"Bash"_s, u"Read"_s}}));
        session.appendEvent(AgentEvent::make(AgentEvent::ToolUse{
            u"t1"_s, u"Bash"_s, uR"({"command": "cmake --build build -j3"})"_s, clock.now()}));
        session.appendEvent(AgentEvent::make(AgentEvent::ToolResult{
            u"t1"_s, u"ld: undefined reference to `Orv::parse()'"_s, true, clock.now()}));
        session.appendEvent(AgentEvent::make(AgentEvent::AssistantText{
            u"The merge dropped `parser.cpp` from the library; adding it back fixes **both** "
            u"symbols."_s,
            clock.now()}));
        session.appendEvent(
            AgentEvent::make(AgentEvent::Completion{u"end_turn"_s, 0.01234, 4200, 12345, 999}));
        session.beginRun(u"Please add a test."_s);
        session.applyPartialDelta({0, u"Sure — I'll add a test that links the library"_s});
        for (auto [name, shown] : {std::pair(u"agent-timeline-"_s, &session),
                                   std::pair(u"agent-timeline-empty-"_s, &empty)}) {
            QmlViewFixture view;
            install(view, clock);
            LauncherPalette::of(view.engine())->setThemeID(theme);
            QVERIFY2(view.load("import QtQuick\nimport Orv.ViewKit\nimport Orv.AgentMode\n"
                               "Rectangle { property var result\n"
                               "color: LauncherPalette.dark ? \"#1e1e1e\" : \"#ffffff\"\n"
                               "implicitWidth: 680; implicitHeight: timeline.implicitHeight\n"
                               "AgentTimelineView { id: timeline; result: parent.result; "
                               "selected: true } }",
                               {{u"result"_s, activeResult(shown)}}),
                     qPrintable(view.errors()));
            LauncherPalette::of(view.engine())->styleWindow(view.window());
            QQuickItem* row = view.find(u"orv.chat.toolUse"_s);
            if (row)
                QMetaObject::invokeMethod(row, "toggle");
            view.grab();
            const QSize size(680, qCeil(view.root()->implicitHeight()));
            view.window()->resize(size);
            view.root()->setSize(size);
            QVERIFY(!view.saveScreenshot(name + theme).isEmpty());
        }
    }

private:
    void install(QmlViewFixture& view, FakeClock& clock) {
        ViewKitServices::install(view.engine(), m_icons);
        ConversationServices::install(view.engine(), m_clipboard, clock);
    }
    static bool load(QmlViewFixture& view, const QVariantMap& result) {
        return view.load(viewSource, {{u"result"_s, result}, {u"selected"_s, false}}, {680, 0});
    }

    std::shared_ptr<FreedesktopIcons> m_icons;
    FakeClipboard m_clipboard;
};

ORV_GUI_TEST_MAIN(AgentTimelineViewTest)
#include "tst_AgentTimelineView.moc"
