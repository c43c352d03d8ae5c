// SPDX-License-Identifier: GPL-3.0-or-later
#include "AgentMode/Results/AgentTimelineRowData.h"
#include "Agents/Sessions/AgentSession.h"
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

#include <algorithm>

// Feeds hand-made events into an AgentSession and checks what the timeline view shows, how its
// height moves and what its copy chip puts on the clipboard. A test builds a fake clock and
// usually a session, calls install() to set up the engine's services, then loads the view with a
// result map that points at the session. From then on the test changes the session directly and
// expects the view to follow. Checks that wait for the animated layout poll with the QTRY macros,
// while the others demand the new state at once. Sessions and clocks are declared before the
// fixture, so the view is destroyed before the objects it was given.
Q_IMPORT_QML_PLUGIN(Orv_ViewKitPlugin)
Q_IMPORT_QML_PLUGIN(Orv_ConversationPlugin)
Q_IMPORT_QML_PLUGIN(Orv_AgentModePlugin)

using namespace Orv;
using namespace Qt::StringLiterals;
using Orv::Testing::QmlViewFixture;
using Orv::Testing::shownText;

namespace {

// The view is itself the root object here, so view.root() reads its properties, such as scrolls
// and contentTargetHeight, without going through a wrapper.
const QByteArray viewSource = "import QtQuick\nimport Orv.AgentMode\nAgentTimelineView {}";

// Changes only the display name, so a text that shows "Helper" must have come from this agent and
// not from a built-in name.
Agent helperAgent() {
    Agent agent = Agent::codex();
    agent.displayName = u"Helper"_s;
    return agent;
}

// The session lives on the caller's stack and the row data only points at it, so it has to outlive
// the view that gets this map.
QVariantMap activeResult(AgentSession* session) {
    return {{u"rendererKey"_s, u"agentTimeline"_s},
            {u"rowData"_s, QVariant::fromValue(AgentTimelineRowData{.sessionPointer = session})}};
}

} // namespace

// The agent timeline as the result list draws it: empty state, header,
// rows kept while a reply streams, scrolling only past the cap, the footer.
class AgentTimelineViewTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs once before the first test; the icons are then shared by every engine that install()
    // sets up.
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
        // The view is loaded with size {680, 0}, so a height above zero has to come from its own
        // content.
        QVERIFY(view.root()->height() > 0);
    }

    // A result with another renderer key and no row data must collapse the view to zero height and
    // hide it, so it takes no room.
    void anotherResultDrawsNothing() {
        FakeClock clock;
        QmlViewFixture view;
        install(view, clock);
        QVERIFY2(load(view, QVariantMap{{u"rendererKey"_s, u"agentModeEntry"_s}}),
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
        // The tool use and its result carry the same id, "t1", which ties them together as one
        // call.
        session.appendEvent(AgentEvent::make(
            AgentEvent::ToolUse{u"t1"_s, u"Bash"_s, uR"({"command": "make"})"_s, clock.now()}));
        session.appendEvent(
            AgentEvent::make(AgentEvent::ToolResult{u"t1"_s, u"built"_s, false, clock.now()}));
        QmlViewFixture view;
        install(view, clock);
        QVERIFY2(load(view, activeResult(&session)), qPrintable(view.errors()));
        QQuickItem* row = view.find(u"orv.chat.toolUse"_s);
        QVERIFY(row);
        // Calls the row's own toggle by name in place of a mouse click. The return value is not
        // looked at, so the check of "expanded" below is what proves that the call worked.
        QMetaObject::invokeMethod(row, "toggle");
        QVERIFY(row->property("expanded").toBool());
        // A QPointer turns null when its item is destroyed. With a raw pointer, a rebuilt row
        // could happen to get the old address and pass the comparison below.
        const QPointer<QQuickItem> kept(row);
        for (int delta = 0; delta < 50; ++delta)
            session.applyPartialDelta({0, u"word "_s});
        session.appendEvent(AgentEvent::make(AgentEvent::AssistantText{u"Done."_s, clock.now()}));
        QCOMPARE(view.find(u"orv.chat.toolUse"_s), kept.data());
        QVERIFY(kept && kept->property("expanded").toBool());
    }

    // The thinking row of each prompt starts at "Thinking…", however far
    // the previous prompt's row had gone round.
    void thinkingRowStartsOverForEachPrompt() {
        FakeClock clock;
        AgentSession session(helperAgent(), clock);
        session.beginRun(u"One"_s);
        QmlViewFixture view;
        install(view, clock);
        QVERIFY2(load(view, activeResult(&session)), qPrintable(view.errors()));
        QQuickItem* thinking = view.find(u"orv.timeline.thinking"_s);
        QVERIFY(thinking && thinking->isVisible());
        // The phrase follows the fake clock, so advancing it by 3200 ms reaches the next phrase
        // without any real waiting.
        clock.advance(std::chrono::milliseconds(3200));
        QCOMPARE(thinking->property("phrase").toString(), u"Pondering…"_s);
        session.appendEvent(AgentEvent::make(AgentEvent::AssistantText{u"Done."_s, clock.now()}));
        QVERIFY(!thinking->isVisible());
        session.beginRun(u"Two"_s);
        // Looked up again because the second prompt need not reuse the item of the first.
        thinking = view.find(u"orv.timeline.thinking"_s);
        QVERIFY(thinking && thinking->isVisible());
        QCOMPARE(thinking->property("phrase").toString(), u"Thinking…"_s);
    }

    // A new event moves the layout with the spring: the height starts
    // towards the new one, passes through heights between, never beyond, and
    // settles on it. Text streaming in is not keyed: the height follows at
    // once.
    void springMovesTheLayout() {
        FakeClock clock;
        AgentSession session(helperAgent(), clock);
        session.beginRun(u"One"_s);
        session.appendEvent(AgentEvent::make(AgentEvent::AssistantText{u"Hi."_s, clock.now()}));
        QmlViewFixture view;
        install(view, clock);
        QVERIFY2(load(view, activeResult(&session)), qPrintable(view.errors()));
        QQuickItem* root = view.root();
        const qreal before = root->implicitHeight();
        // The first showing is not animated: the height is already at its target, which makes
        // "before" a resting value to measure from.
        QCOMPARE(before, root->property("contentTargetHeight").toReal());
        QList<qreal> heights;
        // Records each height the view passes through, as the checks below judge the whole
        // movement and not just its end.
        connect(root, &QQuickItem::implicitHeightChanged, this,
                [&] { heights << root->implicitHeight(); });

        session.appendEvent(AgentEvent::make(AgentEvent::AssistantText{
            u"A longer answer.\n\nIn two paragraphs, so the row is tall."_s, clock.now()}));
        // The two paragraphs make the target grow by more than 20, which leaves room for heights
        // well clear of both ends.
        QTRY_VERIFY(root->property("contentTargetHeight").toReal() > before + 20);
        const qreal target = root->property("contentTargetHeight").toReal();
        // Read as soon as the target has moved: a view that jumped would already be at its new
        // height.
        QVERIFY(root->implicitHeight() < target);
        QTRY_COMPARE(root->implicitHeight(), target);
        QVERIFY(!root->property("springing").toBool());
        // Counts the heights more than 1 away from both ends. Going from 100 to 160, for example,
        // 101.5 and 158 count, but 100.5 and 159.5 do not.
        const auto between = std::count_if(heights.cbegin(), heights.cend(), [&](qreal height) {
            return height > before + 1 && height < target - 1;
        });
        QVERIFY2(between >= 2, qPrintable(QString::number(between)));
        // Sorted heights mean that the view never shrank on the way, and the maximum below rules
        // out overshoot. The list cannot be empty here, since at least two heights were counted
        // above, so the iterator from max_element can be dereferenced.
        QVERIFY(std::is_sorted(heights.cbegin(), heights.cend()));
        QVERIFY(*std::max_element(heights.cbegin(), heights.cend()) <= target);

        heights.clear();
        session.beginRun(u"Two"_s);
        session.appendEvent(AgentEvent::make(AgentEvent::AssistantText{u"Ok."_s, clock.now()}));
        // The new prompt and its reply may start the spring again, so it has to rest before the
        // streaming part begins.
        QTRY_VERIFY(!root->property("springing").toBool());
        const qreal settled = root->implicitHeight();
        session.applyPartialDelta({1, u"A reply that streams in,\n\nline after line"_s});
        QTRY_VERIFY(root->property("contentTargetHeight").toReal() > settled);
        // A plain QCOMPARE on purpose: polling would also pass if the height were still springing
        // towards its target.
        QCOMPARE(root->implicitHeight(), root->property("contentTargetHeight").toReal());
    }

    // The rows start right under the model pill: no space between them.
    void rowsStartUnderThePill() {
        FakeClock clock;
        AgentSession session(helperAgent(), clock);
        session.beginRun(u"One"_s);
        QmlViewFixture view;
        install(view, clock);
        QVERIFY2(load(view, activeResult(&session)), qPrintable(view.errors()));
        const QQuickItem* pill = view.find(u"orv.agent.timeline.modelPill"_s);
        const QQuickItem* thinking = view.find(u"orv.timeline.thinking"_s);
        QVERIFY(pill && thinking);
        // Both points are mapped into the root's coordinates, because the two items need not share
        // a parent. A pill at y 8 that is 24 high, for example, puts the row's top at 32.
        QCOMPARE(thinking->mapToItem(view.root(), QPointF()).y(),
                 pill->mapToItem(view.root(), QPointF(0, pill->height())).y());
    }

    // The pill names the model the run reported since the model was last
    // chosen; before any report, and after a new choice until the run
    // reports again, the chosen model.
    void pillNamesTheReportedModel() {
        FakeClock clock;
        AgentSession session(Agent::codex(), clock);
        session.setSelectedModelID(u"gpt-5.4-mini"_s);
        session.beginRun(u"One"_s);
        QmlViewFixture view;
        install(view, clock);
        QVERIFY2(load(view, activeResult(&session)), qPrintable(view.errors()));
        // Finds the item anew on each call, so the text is current even if the item was replaced.
        const auto pillText = [&] {
            return shownText(view.find(u"orv.agent.timeline.modelName"_s));
        };
        QCOMPARE(pillText(), u"GPT-5.4 Mini"_s);
        session.appendEvent(AgentEvent::make(
            AgentEvent::SessionInit{session.claudeSessionUUID(), u"gpt-5.5"_s, {}}));
        QCOMPARE(pillText(), u"GPT-5.5"_s);
        // The new choice outranks the report from the first run, so the pill must leave "GPT-5.5"
        // before the second run has reported anything.
        session.setSelectedModelID(u"gpt-5.4"_s);
        QCOMPARE(pillText(), u"GPT-5.4"_s);
        session.beginRun(u"Two"_s);
        session.appendEvent(AgentEvent::make(
            AgentEvent::SessionInit{session.claudeSessionUUID(), u"gpt-5.3-codex-spark"_s, {}}));
        QCOMPARE(pillText(), u"Codex Spark"_s);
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
        // While everything fits, the view is exactly as tall as the list's content, so there is
        // nothing to scroll.
        QCOMPARE(view.root()->implicitHeight(), list->property("contentHeight").toReal());
        // Twenty replies are enough to push the content past maximumHeight.
        for (int turn = 0; turn < 20; ++turn) {
            session.appendEvent(AgentEvent::make(AgentEvent::AssistantText{
                u"A reply long enough to take a line or two."_s, clock.now()}));
        }
        QTRY_VERIFY(view.root()->property("scrolls").toBool());
        QVERIFY(list->property("interactive").toBool());
        // Once the spring has come to rest.
        QTRY_COMPARE(view.root()->implicitHeight(),
                     view.root()->property("maximumHeight").toReal());
    }

    // The footer shows once the conversation cost something.
    void footerShowsTheSums() {
        FakeClock clock;
        AgentSession session(helperAgent(), clock);
        session.beginRun(u"One"_s);
        // This completion has token counts but no cost, and the footer must stay away: tokens
        // alone do not bring it up.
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
        // The counts are summed over both completions: 10 + 12345 = 12355 gives "12.4k", where the
        // second alone would give "12.3k", and 20 + 999 = 1019 gives "1.0k". The cost is cut to
        // four decimals.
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
        // The clipboard text is optional, so it is checked for a value before it is dereferenced.
        QVERIFY(m_clipboard.text().has_value());
        // Only the end is compared, which leaves the transcript's heading open. The prompt has no
        // reply yet, so it comes last.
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
        // No finished text follows this delta, so the second reply is still streaming when the
        // picture is taken.
        session.applyPartialDelta({0, u"Sure — I'll add a test that links the library"_s});
        for (auto [name, shown] : {std::pair(u"agent-timeline-"_s, &session),
                                   std::pair(u"agent-timeline-empty-"_s, &empty)}) {
            QmlViewFixture view;
            install(view, clock);
            // Set before the view is loaded, so that its items are created with the right theme.
            LauncherPalette::of(view.engine())->setThemeID(theme);
            // The rectangle puts the theme's background behind the view and passes the result on
            // to it, since the initial properties are set on the root object.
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
            // The empty session has no tool row, so there is nothing to open in its picture.
            if (row)
                QMetaObject::invokeMethod(row, "toggle");
            // Draws a frame first, so that the height read next includes the opened tool row.
            view.grab();
            // Rounded up, so a height of 412.3 gives 413 and the last line of pixels is not cut
            // off.
            const QSize size(680, qCeil(view.root()->implicitHeight()));
            view.window()->resize(size);
            view.root()->setSize(size);
            QVERIFY(!view.saveScreenshot(name + theme).isEmpty());
        }
    }

private:
    // Has to run before the view is loaded, because its items use these services from the moment
    // they are created.
    void install(QmlViewFixture& view, FakeClock& clock) {
        ViewKitServices::install(view.engine(), m_icons);
        ConversationServices::install(view.engine(), m_clipboard, clock);
    }
    // Returns the outcome instead of checking it here: QVERIFY2 only leaves the function it stands
    // in, so a check in this helper would let the test run on without a view.
    static bool load(QmlViewFixture& view, const QVariantMap& result) {
        return view.load(viewSource, {{u"result"_s, result}, {u"selected"_s, false}}, {680, 0});
    }

    std::shared_ptr<FreedesktopIcons> m_icons;
    // Shared by all tests of the class and not cleared between them, so copied text stays until
    // the next copy.
    FakeClipboard m_clipboard;
};

ORV_GUI_TEST_MAIN(AgentTimelineViewTest)
#include "tst_AgentTimelineView.moc"
