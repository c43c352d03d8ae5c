// SPDX-License-Identifier: GPL-3.0-or-later
#include "Agents/Sessions/AgentSession.h"
#include "Conversation/ConversationServices.h"
#include "Conversation/Transcript/AgentEventMap.h"
#include "OrvTest.h"
#include "Platform/fake/FakeClipboard.h"
#include "Platform/fake/FakeClock.h"
#include "Platform/linux/FreedesktopIcons.h"
#include "QmlViewFixture.h"
#include "TranscriptScript.h"
#include "ViewKit/LauncherPalette.h"
#include "ViewKit/ViewKitServices.h"

#include <QtQml/qqmlextensionplugin.h>

// Draws a chat reply, a transcript and the rows of a timeline in light and dark and saves each as
// a picture. Sample data built at the top goes into QML sheets that are loaded from the source
// tree, whose root comes from the ORV_SOURCE_DIR environment variable. The order is the same
// throughout: install the services, set the theme, load the sheet, style the window, count the
// items, save. The counts belong to the sample data, so a change to one needs a change to the
// other. Picture names carry the theme and the state, which keeps table rows from overwriting each
// other.
Q_IMPORT_QML_PLUGIN(Orv_ViewKitPlugin)
Q_IMPORT_QML_PLUGIN(Orv_ConversationPlugin)

using namespace Orv;
using namespace Qt::StringLiterals;
using Orv::Testing::QmlViewFixture;

namespace {

// Every block kind once, with inline markup, uneven table rows and a code
// line too long for the panel.
const QString reply = uR"(# Plan for the parser
## What changes
Blocks are read in **one pass**; inline runs become *character formats*, code spans such as `fill(items, 11)` stay monospaced, ~~nothing~~ is read as HTML: <b>this</b> &amp; that show as typed. See [the notes](https://example.org/notes).
### Steps
1. Split the text at line feeds.
2. Try each rule in order.
- unordered item
  - nested item with **bold**
#### Details
> A quote keeps its *emphasis*
> and joins its lines.

```cpp
auto blocks = parseMarkdownBlocks(text); // a line long enough to scroll sideways in the panel
for (const auto& block : blocks) { draw(block); }
```
```
no language: label reads code
```
| Name | Kind | Notes |
|---|:-:|---|
| `heading` | block | levels **1** to 6 |
| bullet | block |
| table | block | extra | cell |

---
That is all.)"_qs;

// A conversation with every kind of row: long texts, markup typed by the
// user, a reply with code, tool calls answered and waiting, a long tool
// output, errors, and a reply still streaming.
QStringList conversation() {
    // Each string is one step for `runTranscriptStep`, with the kind of step as its first word.
    // The ids tie tool steps together: t1 is used and answered, t2 is used and left waiting, and
    // t3 and t4 have an outcome without a use. The output of t3 has ten lines, the last two marked
    // as hidden. The final `delta` is not followed by anything that ends it, so the reply is still
    // streaming. These twelve steps give the ten rows that the transcript test expects.
    return {
        u"begin Could you look at why the build fails on the release branch since yesterday's "
        u"merge? The log mentions **linker errors** and <b>undefined</b> symbols &amp; more."_s,
        u"init"_s,
        u"text I'll read the build log first, then the files the merge touched."_s,
        u"use t1 Read"_s,
        u"result t1 ok"_s,
        u"use t2 Bash"_s,
        u"result t3 "_s + QStringList{u"ld: undefined reference to `Orv::parse()'"_s,
                                      u"ld: undefined reference to `Orv::draw()'"_s, u"3"_s, u"4"_s,
                                      u"5"_s, u"6"_s, u"7"_s, u"8"_s, u"9 (hidden)"_s,
                                      u"10 (hidden)"_s}
                              .join(u'\n'),
        u"failed t4 Permission denied: /etc/shadow"_s,
        u"text The merge dropped `parser.cpp` from the library:\n\n```cmake\n"
        u"add_library(core STATIC draw.cpp)\n```\n\nAdding it back fixes both symbols."_s,
        u"error The connection to the agent was lost while it was answering; try again."_s,
        u"begin Thanks! Please also add a test."_s,
        u"delta 0 Sure — I'll add a test that links the library and calls `parse()`"_s,
    };
}

// Makes the map that the sheet takes for one row. A tool use and its outcome go into the same map,
// so they are drawn as one row; a tool use without `result` is shown as still running.
QVariantMap timelineRow(AgentEvent::Kind kind, std::optional<AgentEvent::Kind> result = {}) {
    QVariantMap row{{u"event"_s, agentEventMap(AgentEvent::make(std::move(kind)))}};
    // The key is left out when there is no result, rather than added with an empty value.
    if (result)
        row.insert(u"result"_s, agentEventMap(AgentEvent::make(std::move(*result))));
    return row;
}

// Every kind of timeline row, tools running and done: long texts that wrap,
// a summary cut at two lines, markup typed by the user, an empty prompt, a
// long output cut at eight lines and errors.
QVariantList timelineRows() {
    // One fixed moment for the rows, so nothing drawn from it depends on when the test is run.
    const QDateTime at(QDate(2026, 3, 1), QTime(10, 0), Qt::UTC);
    // Uses and results share the id "t". Here a pair is formed by passing both to one
    // `timelineRow` call, so the id does not have to tell them apart.
    const auto result = [&](const QString& output, bool isError = false) {
        return AgentEvent::ToolResult{u"t"_s, output, isError, at};
    };
    const auto use = [&](const QString& name, const QString& input) {
        return AgentEvent::ToolUse{u"t"_s, name, input, at};
    };
    QStringList lines;
    for (int line = 1; line <= 20; ++line)
        lines << u"src/parser/block_%1.cpp:%2: warning: unused variable"_s.arg(line).arg(line * 7);
    return {
        timelineRow(AgentEvent::SessionInit{
            QUuid::createUuid(), u"claude-opus"_s, {u"Bash"_s, u"Read"_s, u"Edit"_s}}),
        timelineRow(AgentEvent::UserMessage{
            u"Why does the release build fail since yesterday's merge? The log mentions "
            u"**linker errors** and <b>undefined</b> symbols &amp; more."_s,
            at}),
        timelineRow(AgentEvent::UserMessage{QString(), at}),
        timelineRow(use(u"Read"_s, uR"({"file_path": "/home/me/src/orv/build.log"})"_s)),
        timelineRow(
            use(u"Bash"_s, uR"({"command": "cmake --build build -j3 2>&1 | tail -n 40"})"_s),
            result(u"[1/3] Linking CXX executable orv\nld: undefined reference to "
                   u"`Orv::parse()'"_s,
                   true)),
        timelineRow(use(
            u"Bash"_s,
            uR"({"description": "Search every build folder of the tree for object files that were left behind by the merge and list them by size"})"_s)),
        timelineRow(use(u"Grep"_s, uR"({"pattern": "parse\\("})"_s), result(lines.join(u'\n'))),
        timelineRow(use(u"TodoWrite"_s, uR"({"todos": [
            {"content": "Read the build log", "activeForm": "Reading the build log", "status": "completed"},
            {"content": "Put parser.cpp back into the library", "activeForm": "Putting parser.cpp back into the library", "status": "in_progress"},
            {"content": "Add a test that links the library", "status": "pending"}]})"_s)),
        timelineRow(use(u"WebFetch"_s, uR"({"url": "https://cmake.org/cmake/help/latest/"})"_s),
                    result(u"Fetched 12 KB"_s)),
        timelineRow(use(u"Foo"_s, u"{}"_s)),
        timelineRow(AgentEvent::AssistantText{
            u"The merge dropped `parser.cpp` from the library:\n\n```cmake\n"
            u"add_library(core STATIC draw.cpp)\n```\n\nAdding it back fixes **both** symbols."_s,
            at}),
        timelineRow(result(lines.join(u'\n'))),
        timelineRow(result(u"Permission denied: /etc/shadow"_s, true)),
        timelineRow(AgentEvent::Completion{u"end_turn"_s, 0.01234, 4200, 1200, 340}),
        timelineRow(AgentEvent::Completion{}),
        timelineRow(AgentEvent::StreamError{
            u"The connection to the agent was lost while it was answering; try again."_s, at}),
    };
}

} // namespace

// Draws one chat reply in light and dark for a person to look at; it checks
// that every block arrived, not the look.
class ScreenshotsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Shared by the tests of the run. The clipboard and clock are made inside each test instead,
    // so no state passes from one picture to the next.
    void initTestCase() { m_icons = std::make_shared<FreedesktopIcons>(); }

    // Supplies the `theme` column, so the test runs once for each theme.
    void chatReply_data() { Orv::Testing::addThemeRows(); }
    void chatReply() {
        QFETCH(QString, theme);
        QmlViewFixture view;
        ViewKitServices::install(view.engine(), m_icons);
        FakeClipboard clipboard;
        FakeClock clock;
        ConversationServices::install(view.engine(), clipboard, clock);
        // Set before loading, so the sheet is created in the right colours and not recoloured
        // afterwards.
        LauncherPalette::of(view.engine())->setThemeID(theme);
        // The sheet is a plain file and not part of a QML module, hence the path. If the variable
        // is not set, the path starts at "/tests", and the load fails with its errors printed.
        QVERIFY2(view.loadFile(qEnvironmentVariable("ORV_SOURCE_DIR") +
                                   u"/tests/Conversation/ChatReplySheet.qml"_qs,
                               {{u"raw"_qs, reply}}),
                 qPrintable(view.errors()));
        LauncherPalette::of(view.engine())->styleWindow(view.window());
        // Counts follow from `reply`: one heading for each of the levels 1 to 4.
        QCOMPARE(view.findAll(u"orv.chat.heading"_qs).size(), 4);
        // Two numbered items and two unordered ones, the nested one included.
        QCOMPARE(view.findAll(u"orv.chat.bullet"_qs).size(), 4);
        QCOMPARE(view.findAll(u"orv.chat.codeBlock"_qs).size(), 2);
        QCOMPARE(view.findAll(u"orv.markdown.table"_qs).size(), 1);
        // The two quoted lines are joined into one quote.
        QCOMPARE(view.findAll(u"orv.chat.quote"_qs).size(), 1);
        QCOMPARE(view.findAll(u"orv.chat.rule"_qs).size(), 1);
        // The long text under the second heading and the closing sentence after the rule.
        QCOMPARE(view.findAll(u"orv.chat.paragraph"_qs).size(), 2);
        QVERIFY(!view.saveScreenshot(u"chat-reply-"_qs + theme).isEmpty());
    }

    // The transcript in light and dark: a whole conversation at the bottom,
    // the same scrolled up with the pill, and a conversation not begun.
    void transcript_data() {
        // Three states in two themes, so six pictures. `scrolledUp` is the distance in pixels to
        // move away from the bottom, with 0 for staying there, and `rows` is the number of list
        // entries expected.
        QTest::addColumn<QString>("theme");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<qreal>("scrolledUp");
        QTest::addColumn<int>("rows");
        for (const QString& theme : {u"light"_s, u"dark"_s}) {
            QTest::addRow("%s conversation", qPrintable(theme))
                << theme << conversation() << 0.0 << 10;
            QTest::addRow("%s scrolled-away", qPrintable(theme))
                << theme << conversation() << 220.0 << 10;
            QTest::addRow("%s empty", qPrintable(theme)) << theme << QStringList{} << 0.0 << 0;
        }
    }
    void transcript() {
        QFETCH(QString, theme);
        QFETCH(QStringList, steps);
        QFETCH(qreal, scrolledUp);
        QFETCH(int, rows);
        // Declared before the session and the view, so it is destroyed after both of them, as they
        // use it until the end.
        FakeClock clock;
        Agent agent = Testing::transcriptAgent();
        // A long name lets the picture show what happens when it is short of room.
        agent.displayName = u"Release helper with a rather long name"_s;
        // The view gets only a pointer to the session, so the session has to be declared first and
        // outlive it.
        AgentSession session(agent, clock);
        // The steps run before there is a view, so the list finds a finished conversation when it
        // loads. Updates that arrive while it is shown are added further down.
        for (const QString& step : steps)
            Testing::runTranscriptStep(session, clock, step);

        QmlViewFixture view;
        ViewKitServices::install(view.engine(), m_icons);
        FakeClipboard clipboard;
        ConversationServices::install(view.engine(), clipboard, clock);
        LauncherPalette::of(view.engine())->setThemeID(theme);
        // The low window of 420 makes the conversation taller than the view, so there is something
        // to scroll. The others get 1180, to show much more of it at once.
        QVERIFY2(view.loadFile(qEnvironmentVariable("ORV_SOURCE_DIR") +
                                   u"/tests/Conversation/TranscriptSheet.qml"_s,
                               {{u"session"_s, QVariant::fromValue<QObject*>(&session)}},
                               {720, scrolledUp > 0 ? 420 : 1180}),
                 qPrintable(view.errors()));
        LauncherPalette::of(view.engine())->styleWindow(view.window());
        QQuickItem* list = view.find(u"orv.viewer.transcript.list"_s);
        // The `count` of a list view is the number of entries in its model, so rows outside the
        // visible part, which may have no item, are included.
        QCOMPARE(list->property("count").toInt(), rows);
        QString name = u"chat-transcript-"_s + theme;
        if (scrolledUp > 0) {
            // A smaller `contentY` shows earlier content. The step is taken from where the view
            // placed itself after loading, so 220 means 220 pixels above that position.
            list->setProperty("contentY", list->property("contentY").toReal() - scrolledUp);
            // The reply grows while the view is scrolled away from its end, the situation in which
            // the pill is expected.
            for (const QString& update : {u"delta 0  with"_s, u"delta 0  a fixture."_s})
                Testing::runTranscriptStep(session, clock, update);
            QQuickItem* pill = view.find(u"orv.viewer.transcript.pill"_s);
            // Waits and looks again until the pill is fully opaque, so a fade-in has time to
            // finish and the picture does not catch it halfway.
            QTRY_COMPARE(pill->opacity(), 1.0);
            name += u"-scrolled-away"_s;
        } else if (rows == 0) {
            // Added to the name so that this picture does not replace the one of the full
            // conversation in the same theme.
            name += u"-empty"_s;
        }
        // An empty return value fails the test, so a picture that could not be saved does not go
        // unnoticed.
        QVERIFY(!view.saveScreenshot(name).isEmpty());
    }

    // The rows of the agent timeline, light and dark, every done tool row
    // with a detail opened; one shot is kept in the docs.
    void timelineRows_data() { Orv::Testing::addThemeRows(); }
    void timelineRows() {
        QFETCH(QString, theme);
        // The clock outlives the view, whose thinking row holds a step on it.
        FakeClipboard clipboard;
        FakeClock clock;
        QmlViewFixture view;
        ViewKitServices::install(view.engine(), m_icons);
        ConversationServices::install(view.engine(), clipboard, clock);
        LauncherPalette::of(view.engine())->setThemeID(theme);
        // The leading `::` is needed: inside the class the plain name means this test slot, which
        // hides the function that builds the rows.
        QVERIFY2(view.loadFile(qEnvironmentVariable("ORV_SOURCE_DIR") +
                                   u"/tests/Conversation/TimelineRowsSheet.qml"_s,
                               {{u"rows"_s, ::timelineRows()},
                                {u"firstColumnRows"_s, 8},
                                {u"streamingText"_s, u"Sure — I'll add a test that links the "
                                                     u"library and calls `parse()`"_s}}),
                 qPrintable(view.errors()));
        LauncherPalette::of(view.engine())->styleWindow(view.window());
        // The list is built again only for its size, 16, so rows can be added above without
        // changing this line.
        QCOMPARE(view.findAll(u"orv.timeline.row"_s).size(), ::timelineRows().size());
        for (QQuickItem* row : view.findAll(u"orv.chat.toolUse"_s)) {
            // `toggle` flips the state, so a row that is already open must be skipped or it would
            // be closed. Tools still running are left as they are.
            if (row->property("done").toBool() && !row->property("expanded").toBool())
                QMetaObject::invokeMethod(row, "toggle");
        }
        // The opened rows are taller: once the columns are laid out again
        // (a frame), the sheet grows to show them all.
        view.grab();
        QQuickItem* sheet = view.root();
        // Rounded up because a window has whole pixels: a height of 900.2 becomes 901, and
        // rounding down would cut off the last edge.
        const QSize size(qCeil(sheet->implicitWidth()), qCeil(sheet->implicitHeight()));
        // Both sizes are set before the shot: the window bounds the picture, and the sheet needs
        // the same room for its contents.
        view.window()->resize(size);
        sheet->setSize(size);
        QVERIFY(!view.saveScreenshot(u"agent-timeline-rows-"_s + theme).isEmpty());
    }

private:
    // Keeps the icons alive for the whole run, beyond the views made in the single tests.
    std::shared_ptr<FreedesktopIcons> m_icons;
};

ORV_GUI_TEST_MAIN(ScreenshotsTest)
#include "tst_Screenshots.moc"
