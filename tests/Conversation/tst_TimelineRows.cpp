// SPDX-License-Identifier: GPL-3.0-or-later
#include "Conversation/ConversationServices.h"
#include "Conversation/Transcript/ToolUsePresenter.h"
#include "EventRowSupport.h"
#include "OrvTest.h"
#include "Platform/fake/FakeClipboard.h"
#include "Platform/fake/FakeClock.h"
#include "Platform/linux/FreedesktopIcons.h"
#include "QmlViewFixture.h"
#include "ShownText.h"
#include "ViewKit/SymbolTable.h"
#include "ViewKit/ViewKitServices.h"

#include <QtQml/qqmlextensionplugin.h>

// Loads the timeline's QML rows into a window and compares what they draw with short strings such
// as "output=ok [secondary]". Each test makes its own QmlViewFixture, hands the engine its
// services through install(), and only then loads the QML. Helpers at the end of the class turn
// the drawn items into those strings and send clicks. Clipboard and clock are fakes renewed before
// every test; clock time moves only by advance(), whereas fades and pulses run in real time and
// are awaited with the QTRY macros. The plugin imports link in the QML modules that the loaded
// sources import.
Q_IMPORT_QML_PLUGIN(Orv_ViewKitPlugin)
Q_IMPORT_QML_PLUGIN(Orv_ConversationPlugin)

using namespace Orv;
using namespace std::chrono_literals;
using Orv::Testing::eventMap;
using Orv::Testing::QmlViewFixture;
using Orv::Testing::resultMap;
using Orv::Testing::shownText;

namespace {

// One timestamp for the events built below; none of the expected texts depends on it.
const QDateTime at = Orv::Testing::eventTime();

QString numberedLines(int count) {
    QStringList lines;
    for (int line = 1; line <= count; ++line)
        lines << u"line "_qs + QString::number(line);
    return lines.join(u'\n');
}

// A document whose root is the row itself, so properties given to load() and read from view.root()
// are the row's own. The type has to come from one of the two imported modules.
QByteArray source(const char* type) {
    return QByteArray("import QtQuick\nimport Orv.Conversation\n") + type + " {}";
}

const QString todoInput = uR"({"todos": [
    {"content": "Read the log", "activeForm": "Reading the log", "status": "completed"},
    {"content": "Fix the link", "activeForm": "Fixing the link", "status": "in_progress"},
    {"content": "Add a test", "activeForm": "Adding a test", "status": "pending"},
    {"content": "No status"},
    {"content": "No active form", "status": "in_progress"}]})"_qs;

} // namespace

// The rows of the agent timeline, drawn offscreen: what each shows, what a
// click does, and the copy chip and thinking row on the fake clock.
class TimelineRowsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Made once and shared by the engines of all tests, as no test changes it.
    void initTestCase() { m_icons = std::make_shared<FreedesktopIcons>(); }
    // Runs before each test function and each data row, so recorded clipboard calls and pending
    // timers do not carry over. The views are local to the tests and are gone by the time the
    // clock they used is replaced here.
    void init() {
        m_clock = std::make_unique<FakeClock>();
        m_clipboard = FakeClipboard();
    }

    // A tool-use row as it first shows, and after one click: the summary and
    // its colour, the chevron, and the visible parts of the detail
    // ("NAME=TEXT [COLOUR]", NAME without "orv.chat.toolUse.").
    void toolUseRow_data() {
        QTest::addColumn<QString>("toolName");
        QTest::addColumn<QString>("inputJSON");
        QTest::addColumn<QVariant>("result");
        QTest::addColumn<QString>("summary");
        QTest::addColumn<QString>("chevron");
        QTest::addColumn<QStringList>("shownAtFirst");
        QTest::addColumn<QStringList>("shownAfterClick");

        // An entry in progress shows its active form, or its content if it has none; the others
        // show their content. A missing status is drawn like a pending one. Only completed entries
        // are struck and grey.
        const QStringList todos{
            u"todo.marker=☑ [secondary]"_qs, u"todo.text=Read the log [secondary, struck]"_qs,
            u"todo.marker=◉ [primary]"_qs,   u"todo.text=Fixing the link [primary, semibold]"_qs,
            u"todo.marker=☐ [primary]"_qs,   u"todo.text=Add a test [primary]"_qs,
            u"todo.marker=☐ [primary]"_qs,   u"todo.text=No status [primary]"_qs,
            u"todo.marker=◉ [primary]"_qs,   u"todo.text=No active form [primary, semibold]"_qs};
        // This row is open before the click, so the click closes it and the last list is empty.
        QTest::newRow("todo list opens by itself")
            << u"TodoWrite"_qs << todoInput << QVariant() << u"Updating todos…"_qs
            << u"chevron.up"_qs << todos << QStringList{};
        QTest::newRow("todos not a list: open, empty")
            << u"TodoWrite"_qs << uR"({"todos": "soon"})"_qs << resultMap(QString())
            << u"Updated todos"_qs << u"chevron.up"_qs << QStringList{} << QStringList{};
        // Open from the start, yet without a chevron a click changes nothing.
        QTest::newRow("todos missing: no chevron, no toggle")
            << u"TodoWrite"_qs << u"{}"_qs << QVariant() << u"Updating todos…"_qs << QString()
            << QStringList{} << QStringList{};
        QTest::newRow("unknown tool running: no detail")
            << u"Foo"_qs << u"{}"_qs << QVariant() << u"Foo…"_qs << QString() << QStringList{}
            << QStringList{};
        // An answer alone makes the row expandable; the empty input "{}" adds no input part.
        QTest::newRow("unknown tool answered: opens the output")
            << u"Foo"_qs << u"{}"_qs << resultMap(u"ok"_qs) << u"Foo"_qs << u"chevron.down"_qs
            << QStringList{} << QStringList{u"output=ok [secondary]"_qs};
        // The line feed in the command becomes a space in the one-line summary but is kept in the
        // detail. Tags must appear as typed in both, which fails if either text is drawn as rich
        // text.
        QTest::newRow("bash: command and output")
            << u"Bash"_qs << uR"({"command": "ls -la\n<img src=x>"})"_qs
            << resultMap(u"<b>total</b> 3"_qs) << u"Ran ls -la <img src=x>"_qs << u"chevron.down"_qs
            << QStringList{}
            << QStringList{u"input=ls -la\n<img src=x> [secondary]"_qs,
                           u"output=<b>total</b> 3 [secondary]"_qs};
        // A failed call still gets the past wording; only the colour tells it apart. The summary
        // shortens the path to its file name, and the input part is the content to be written, not
        // the path.
        QTest::newRow("error result: red summary and output")
            << u"Write"_qs << uR"({"file_path": "/etc/x.conf", "content": "a=1"})"_qs
            << resultMap(u"Permission denied"_qs, true) << u"Wrote x.conf [red]"_qs
            << u"chevron.down"_qs << QStringList{}
            << QStringList{u"input=a=1 [secondary]"_qs, u"output=Permission denied [red]"_qs};
        // With neither input nor output to unfold there is no chevron, so the red summary is the
        // only sign of the error.
        QTest::newRow("error with empty output and no input detail")
            << u"Read"_qs << uR"({"file_path": "/a/b/notes.md"})"_qs << resultMap(QString(), true)
            << u"Read notes.md [red]"_qs << QString() << QStringList{} << QStringList{};
        QTest::newRow("25 output lines show 20")
            << u"Grep"_qs << uR"({"pattern": "x"})"_qs << resultMap(numberedLines(25))
            << u"Searched for \"x\""_qs << u"chevron.down"_qs << QStringList{}
            << QStringList{u"output="_qs + numberedLines(20) + u"… [secondary]"_qs};
    }
    void toolUseRow() {
        QFETCH(QString, toolName);
        QFETCH(QString, inputJSON);
        QFETCH(QVariant, result);
        QFETCH(QString, summary);
        QFETCH(QString, chevron);
        QFETCH(QStringList, shownAtFirst);
        QFETCH(QStringList, shownAfterClick);

        QmlViewFixture view;
        install(view);
        QVERIFY2(
            view.load(
                source("ToolUseRowView"),
                {{u"toolName"_qs, toolName}, {u"inputJSON"_qs, inputJSON}, {u"result"_qs, result}},
                {460, 0}),
            qPrintable(view.errors()));
        const QQuickItem* summaryText = view.find(u"orv.chat.toolUse.summary"_qs);
        QString shownSummary = shownText(summaryText);
        // Primary is left unmarked, so the expected summaries name a colour only where it differs.
        if (colourName(view, summaryText) != u"primary")
            shownSummary += u" ["_qs + colourName(view, summaryText) + u']';
        QCOMPARE(shownSummary, summary);
        QCOMPARE(chevronName(view), chevron);
        QCOMPARE(detailParts(view), shownAtFirst);

        const bool expanded = view.root()->property("expanded").toBool();
        QCOMPARE(expanded, toolName == u"TodoWrite");
        // On the row's empty space, right of the summary.
        clickAt(view, view.root(), QPointF(view.root()->width() - 30, 12));
        // chevronName() gives an empty string for a missing or hidden chevron, and such a row must
        // ignore the click.
        const bool toggles = !chevron.isEmpty();
        QCOMPARE(view.root()->property("expanded").toBool(), toggles ? !expanded : expanded);
        // The chevron points up while the row is open. It is read right after the click, so it has
        // to follow without an animation or a later event.
        QCOMPARE(chevronName(view),
                 toggles ? (expanded ? u"chevron.down"_qs : u"chevron.up"_qs) : QString());
        QCOMPARE(detailParts(view), shownAfterClick);
    }

    // Running, the row pulses; the result ends the pulse and turns the
    // summary to the past, and an opened row stays open.
    void toolUseRowTakesItsResult() {
        QmlViewFixture view;
        install(view);
        QVERIFY2(view.load(source("ToolUseRowView"),
                           {{u"toolName"_qs, u"Bash"_qs},
                            {u"inputJSON"_qs, uR"({"command": "make"})"_qs}},
                           {460, 0}),
                 qPrintable(view.errors()));
        QQuickItem* row = view.root();
        QCOMPARE(shownText(view.find(u"orv.chat.toolUse.summary"_qs)), u"Running make…"_qs);
        QCOMPARE(row->property("done").toBool(), false);
        // The pulse runs in real time, so this waits until the opacity has visibly dropped.
        QTRY_VERIFY(row->opacity() < 0.9);
        // Opened before the result comes, so that the checks below can show that the result does
        // not close it.
        clickAt(view, row, QPointF(row->width() - 30, 12));
        QVERIFY(row->property("expanded").toBool());

        // The result is set on the living row, as when an answer arrives. No events are processed
        // before the next line, so the opacity must jump to exactly 1.0 rather than fade back.
        row->setProperty("result", resultMap(u"built"_qs));
        QCOMPARE(row->opacity(), 1.0);
        QCOMPARE(shownText(view.find(u"orv.chat.toolUse.summary"_qs)), u"Ran make"_qs);
        QVERIFY(row->property("expanded").toBool());
        // The open detail gains the output part without another click.
        QCOMPARE(detailParts(view),
                 (QStringList{u"input=make [secondary]"_qs, u"output=built [secondary]"_qs}));
    }

    // Every event case: its marker and its visible content ("NAME=TEXT
    // [COLOUR]", NAME without "orv.timeline.").
    void eventRow_data() {
        // Events travel as the maps the QML rows take. An empty QVariant in the second column
        // means that no result has arrived, which matters only to the tool-use rows.
        QTest::addColumn<QVariant>("event");
        QTest::addColumn<QVariant>("matchingToolResult");
        QTest::addColumn<QString>("marker");
        QTest::addColumn<QStringList>("parts");

        QTest::newRow("session, one tool")
            << eventMap(AgentEvent::SessionInit{QUuid::createUuid(), u"opus"_qs, {u"Bash"_qs}})
            << QVariant() << u"gearshape [tertiary]"_qs
            << QStringList{u"session=[Opus · 1 tool] [tertiary]"_qs};
        QTest::newRow("session, no tools")
            << eventMap(AgentEvent::SessionInit{QUuid::createUuid(), u"claude-opus"_qs, {}})
            << QVariant() << u"gearshape [tertiary]"_qs
            << QStringList{u"session=[Claude-opus · 0 tools] [tertiary]"_qs};
        // What the user typed is not read as markdown: the asterisks stay, and so does the tag.
        QTest::newRow("user message as typed")
            << eventMap(AgentEvent::UserMessage{u"Show <img src=x> **as is**"_qs, at}) << QVariant()
            << u"dot [accent]"_qs
            << QStringList{u"user.label=You [secondary]"_qs,
                           u"user.text=Show <img src=x> **as is** [primary]"_qs};
        // Here markdown applies, so the asterisks around "now" are gone, but an HTML tag in the
        // reply must still show as plain text instead of loading an image.
        QTest::newRow("assistant markdown")
            << eventMap(AgentEvent::AssistantText{u"Done *now*, <img src=x>"_qs, at}) << QVariant()
            << u"dot [accent]"_qs
            << QStringList{u"assistant.paragraph=Done now, <img src=x> [primary]"_qs};
        // The same event as in the next row; only the matching result turns "Reading b…" into
        // "Read b".
        QTest::newRow("tool use waiting")
            << eventMap(
                   AgentEvent::ToolUse{u"t1"_qs, u"Read"_qs, uR"({"file_path": "/a/b"})"_qs, at})
            << QVariant() << u"dot [accent]"_qs << QStringList{u"toolUse=Reading b…"_qs};
        QTest::newRow("tool use answered")
            << eventMap(
                   AgentEvent::ToolUse{u"t1"_qs, u"Read"_qs, uR"({"file_path": "/a/b"})"_qs, at})
            << resultMap(u"ok"_qs) << u"dot [accent]"_qs << QStringList{u"toolUse=Read b"_qs};
        // A result row shows fewer lines than the opened tool-use row: 8 here against 20 there.
        QTest::newRow("tool result, 20 lines show 8")
            << resultMap(numberedLines(20)) << QVariant() << u"dot [accent]"_qs
            << QStringList{u"toolResult="_qs + numberedLines(8) + u"… [secondary]"_qs};
        QTest::newRow("tool result error")
            << resultMap(u"<b>denied</b>"_qs, true) << QVariant() << u"dot [accent]"_qs
            << QStringList{u"toolResult=<b>denied</b> [red]"_qs};
        // The second field is the cost and the third the duration in milliseconds: no cost gives
        // the dash, and 4200 gives 4.2s.
        QTest::newRow("completion, duration only")
            << eventMap(AgentEvent::Completion{u"end_turn"_qs, {}, 4200, {}, {}}) << QVariant()
            << u"clock [tertiary]"_qs << QStringList{u"completion=4.2s · — [tertiary]"_qs};
        QTest::newRow("completion, nothing known")
            << eventMap(AgentEvent::Completion{}) << QVariant() << u"clock [tertiary]"_qs
            << QStringList{u"completion=— · — [tertiary]"_qs};
        // 12345 ms is 12.345 s, shown as 12.3s. The zero cost is a figure and not a dash; the last
        // two numbers do not appear in the line.
        QTest::newRow("completion, zero cost")
            << eventMap(AgentEvent::Completion{u"end_turn"_qs, 0.0, 12345, 10, 20}) << QVariant()
            << u"clock [tertiary]"_qs << QStringList{u"completion=12.3s · $0.0000 [tertiary]"_qs};
        QTest::newRow("stream error")
            << eventMap(AgentEvent::StreamError{u"<b>gone</b>"_qs, at}) << QVariant()
            << u"dot [red]"_qs << QStringList{u"streamError=<b>gone</b> [red]"_qs};
    }
    void eventRow() {
        QFETCH(QVariant, event);
        QFETCH(QVariant, matchingToolResult);
        QFETCH(QString, marker);
        QFETCH(QStringList, parts);

        QmlViewFixture view;
        install(view);
        QVERIFY2(view.load(source("TimelineRowView"),
                           {{u"event"_qs, event}, {u"matchingToolResult"_qs, matchingToolResult}},
                           {460, 0}),
                 qPrintable(view.errors()));
        // Dots and symbols are gathered in one list and compared with a list of one, so a row that
        // draws both kinds, or none, fails as well.
        QStringList markers;
        for (QQuickItem* item : view.findAll(u"orv.timeline.row.dot"_qs))
            markers << u"dot ["_qs + colourName(view, item) + u']';
        for (QQuickItem* item : view.findAll(u"orv.timeline.row.symbol"_qs))
            markers << item->property("name").toString() + u" ["_qs + colourName(view, item) + u']';
        QCOMPARE(markers, QStringList{marker});

        // The order of these names sets the order of the parts in the comparison, not the position
        // on screen. A part with a name outside this list would go unnoticed.
        static const QStringList contentNames{
            u"session"_qs,    u"user.label"_qs, u"user.text"_qs,  u"assistant.paragraph"_qs,
            u"toolResult"_qs, u"completion"_qs, u"streamError"_qs};
        QStringList shown;
        for (const QString& name : contentNames) {
            for (QQuickItem* item : view.findAll(u"orv.timeline."_qs + name)) {
                // Hidden items are skipped, so a row may hold the items of other event cases as
                // long as they do not show.
                if (item->isVisible())
                    shown << name + u'=' + shownText(item) + u" ["_qs + colourName(view, item) +
                                 u']';
            }
        }
        // The tool-use row keeps its own names when it sits inside a timeline row, so its summary
        // is gathered apart, and without a colour.
        for (QQuickItem* item : view.findAll(u"orv.chat.toolUse.summary"_qs))
            shown << u"toolUse="_qs + shownText(item);
        QCOMPARE(shown, parts);

        // The rail runs the row's full height through the marker column;
        // the content starts 26 points in and ends 12 points above the
        // row's bottom.
        const QQuickItem* rail = view.find(u"orv.timeline.rail"_qs);
        QCOMPARE(rail->x(), 7.5);
        QCOMPARE(rail->height(), view.root()->height());
        const QQuickItem* content = view.find(u"orv.timeline.row.content"_qs);
        QCOMPARE(content->mapToItem(view.root(), QPointF()).x(), 26.0);
        QCOMPARE(view.root()->height(), content->height() + 12);
    }

    // However the output runs past the lines a row shows, by line feeds or
    // by long lines that wrap, the cut ends in the mark: the timeline row's
    // result after 8 laid-out lines, the tool-use row's output after 20; the
    // chat transcript's result is cut at 8 without a mark. What shows is the
    // start of the output, in at most that many lines.
    void everyCutIsMarked_data() {
        QTest::addColumn<QByteArray>("row");
        QTest::addColumn<QString>("output");
        QTest::addColumn<int>("lines");
        QTest::addColumn<QString>("mark");
        QTest::addColumn<bool>("cut");
        // 200 characters, or 199 once trimmed: too long for one line in a view 460 wide.
        const QString wide = QString(u"word "_qs).repeated(40);
        // Gives few line feeds but many laid-out lines. wrapping(3) has only three lines by line
        // feeds, so a limit of 8 that counted those would see nothing to cut.
        const auto wrapping = [&](int count) {
            QStringList lines(count, wide.trimmed());
            return lines.join(u'\n');
        };
        // No space anywhere, so the text has to break inside the word. Its 3000 characters stay
        // below the 4,000 at which output is cut before layout, so the cut seen here is the one by
        // lines.
        QTest::newRow("timeline result, one long line")
            << QByteArray("TimelineRowView") << QString(u"x"_qs).repeated(3000) << 8 << u"…"_qs
            << true;
        QTest::newRow("timeline result, words wrapping")
            << QByteArray("TimelineRowView") << wrapping(3) << 8 << u"…"_qs << true;
        // Exactly at the limit: eight lines fit, so nothing is cut and no mark may be added.
        QTest::newRow("timeline result, short")
            << QByteArray("TimelineRowView") << numberedLines(8) << 8 << u"…"_qs << false;
        QTest::newRow("tool-use output, words wrapping")
            << QByteArray("ToolUseRowView") << wrapping(8) << 20 << u"…"_qs << true;
        // 3900 characters, again just below the cut by characters, so that the limit of 20 lines
        // is what takes effect.
        QTest::newRow("tool-use output, one long line")
            << QByteArray("ToolUseRowView") << QString(u"y"_qs).repeated(3900) << 20 << u"…"_qs
            << true;
        // An empty mark makes the check for the ending pass by itself, while the checks on the
        // kept text and the line count still apply.
        QTest::newRow("chat result, words wrapping")
            << QByteArray("ChatTimelineRow") << wrapping(3) << 8 << QString() << true;
    }
    void everyCutIsMarked() {
        QFETCH(QByteArray, row);
        QFETCH(QString, output);
        QFETCH(int, lines);
        QFETCH(QString, mark);
        QFETCH(bool, cut);
        QmlViewFixture view;
        install(view);
        QString name;
        QVariantMap properties;
        // The tool-use row takes the output as the result of a tool; the other two rows take the
        // result event itself as their event.
        if (row == "ToolUseRowView") {
            properties = {{u"toolName"_qs, u"Foo"_qs},
                          {u"inputJSON"_qs, u"{}"_qs},
                          {u"result"_qs, resultMap(output)}};
            name = u"orv.chat.toolUse.output"_qs;
        } else {
            properties = {{u"event"_qs, resultMap(output)}};
            name = row == "ChatTimelineRow" ? u"orv.chat.toolResult"_qs
                                            : u"orv.timeline.toolResult"_qs;
        }
        QVERIFY2(view.load(source(row.constData()), properties, {460, 0}),
                 qPrintable(view.errors()));
        // The output belongs to the detail, which starts closed for the tool "Foo", so the row is
        // opened through its own function before the text is looked up.
        if (row == "ToolUseRowView")
            QMetaObject::invokeMethod(view.root(), "toggle");
        QQuickItem* text = view.find(name);
        QVERIFY(text && text->isVisible());
        const QString shown = shownText(text);
        QVERIFY(text->property("lineCount").toInt() <= lines);
        // An uncut output has to appear whole, which also shows that no mark was added.
        if (!cut) {
            QCOMPARE(shown, output);
            return;
        }
        QVERIFY2(mark.isEmpty() || shown.endsWith(mark), qPrintable(shown.right(20)));
        // Taking off the mark leaves what should be the start of the output. The check above has
        // made sure that the mark is there, so the length cannot go negative.
        const QString kept = shown.first(shown.size() - mark.size());
        // An empty text would pass the next check, since every string starts with it; this demands
        // that a real piece of the output is left.
        QVERIFY(kept.size() > 40);
        QVERIFY(output.startsWith(kept));
        // The lines shown are filled: the cut is at the last line's end.
        QCOMPARE(text->property("lineCount").toInt(), lines);
        // The item around the text must be at least as tall as the text, or the last lines would
        // reach past it.
        QVERIFY(text->parentItem()->height() >= text->height());
    }

    // A 10 MB one-line result reaches the layout cut to 4,000 characters,
    // and shows its first eight lines with the mark.
    void hugeResultIsCutBeforeLayout() {
        QmlViewFixture view;
        install(view);
        const QString huge(10'000'000, u'x');
        QVERIFY2(view.load(source("TimelineRowView"), {{u"event"_qs, resultMap(huge)}}, {460, 0}),
                 qPrintable(view.errors()));
        // This item holds the text handed to the layout, before the cut by lines. Reading it tells
        // the two cuts apart.
        const QString laidOut =
            view.find(u"orv.timeline.toolResult.clip"_qs)->property("text").toString();
        // The extra character is the mark: 4,000 characters of output plus one.
        QCOMPARE(laidOut.size(), ToolUsePresenter::outputCharacterLimit + 1);
        QVERIFY(laidOut.endsWith(u'…'));
        // The second cut works on the shortened text. Those 4,001 characters still fill more than
        // eight lines, so the mark must end the eighth line too.
        const QQuickItem* shown = view.find(u"orv.timeline.toolResult"_qs);
        QVERIFY(shownText(shown).endsWith(u'…'));
        QCOMPARE(shown->property("lineCount").toInt(), 8);
    }

    // A reply's table and code block are drawn by the views the chat
    // transcript draws them with: a grid of cells, and the code on its
    // background with its language and Copy button.
    void assistantReplyDrawsTablesAndCode() {
        QmlViewFixture view;
        install(view);
        // The wrapper gives the root a markdown property that load() can set; the block then binds
        // its text to it and takes its width from the root.
        QVERIFY2(view.load("import QtQuick\nimport Orv.Conversation\nItem {\n"
                           "property string markdown\n"
                           "AssistantTextBlock { width: parent.width; text: parent.markdown } }",
                           {{u"markdown"_qs, u"Two ways:\n\n| col A | col B |\n|---|---|\n"
                                             u"| 1 | 2 |\n\n```sh\nmake -j3\n```"_qs}},
                           {460, 300}),
                 qPrintable(view.errors()));
        QVERIFY(view.find(u"orv.markdown.table"_qs));
        QStringList cells;
        for (QQuickItem* cell : view.findAll(u"orv.markdown.table.cell"_qs))
            cells << shownText(cell);
        // Only the body cells carry this name; the headings "col A" and "col B" are not in the
        // list.
        QCOMPARE(cells, (QStringList{u"1"_qs, u"2"_qs}));
        QVERIFY(view.find(u"orv.chat.codeBlock"_qs));
        QCOMPARE(shownText(view.find(u"orv.chat.codeBlock.language"_qs)), u"sh"_qs);
        // Only the text before the table counts as a paragraph, so neither the table nor the code
        // may be drawn a second time as plain text.
        QCOMPARE(visibleTexts(view, u"orv.timeline.assistant.paragraph"_qs),
                 QStringList{u"Two ways:"_qs});
    }

    // The chip over an assistant text shows while the pointer is over the
    // block; a click puts the raw markdown on the clipboard and shows the
    // check mark until 1.5 s after that click; a chip shown again is fresh.
    void copyChipCopiesTheRawMarkdown() {
        const QString markdown = u"Use **bold** and `code`"_qs;
        QmlViewFixture view;
        install(view);
        QVERIFY2(view.load("import QtQuick\nimport Orv.Conversation\nItem {\n"
                           "property string markdown\n"
                           "AssistantTextBlock { width: parent.width; text: parent.markdown } }",
                           {{u"markdown"_qs, markdown}}, {460, 120}),
                 qPrintable(view.errors()));
        const QQuickItem* block = view.find(u"orv.timeline.assistant"_qs);
        // The pointer positions below rely on this height: y = 8 has to fall on the block and y =
        // 110 outside it.
        QVERIFY(block->height() < 60);
        // The pointer starts in the window, below the text.
        QTest::mouseMove(view.window(), QPoint(100, 110));
        // The chip does not exist at all until the pointer is over the block, so the lookup gives
        // null here.
        QTRY_VERIFY(!view.find(u"orv.copyChip"_qs));
        QTest::mouseMove(view.window(), QPoint(100, 8));
        QTRY_VERIFY(view.find(u"orv.copyChip"_qs));
        QQuickItem* chip = view.find(u"orv.copyChip"_qs);
        QTRY_COMPARE(chip->opacity(), 1.0);
        // At the block's top-trailing corner.
        QCOMPARE(chip->mapToItem(block, QPointF(chip->width(), 0)), QPointF(block->width(), 0));
        QCOMPARE(chipLook(view), u"doc.on.doc [secondary] Copy"_qs);

        // Puts an old content in place for the copy to replace. This is the first recorded call,
        // which mid(1) skips below.
        m_clipboard.setText(u"before"_qs);
        // Near the chip's corner rather than on its symbol, so the click area has to reach that
        // far.
        clickAt(view, chip, QPointF(2, 2));
        QCOMPARE(m_clipboard.text(), std::optional(markdown));
        // A copy is two calls in this order: the clipboard is cleared, then the text is set.
        QCOMPARE(m_clipboard.calls().mid(1),
                 (QList<FakeClipboard::Call>{{FakeClipboard::Call::Kind::Clear, {}},
                                             {FakeClipboard::Call::Kind::SetText, markdown}}));
        QTRY_COMPARE(chipLook(view), u"checkmark [accent] Copied"_qs);
        // Take the first click as 0 ms. The second comes at 1000 ms and copies again, but does not
        // put off the reset: the check mark is still there at 1499 ms and gone at 1500 ms.
        m_clock->advance(1000ms);
        clickAt(view, chip, QPointF(11, 9));
        // One call from the test's own setText() and two from each of the two clicks.
        QCOMPARE(m_clipboard.calls().size(), 5);
        m_clock->advance(499ms);
        QCOMPARE(chip->property("copied").toBool(), true);
        m_clock->advance(1ms);
        QCOMPARE(chip->property("copied").toBool(), false);
        QTRY_COMPARE(chipLook(view), u"doc.on.doc [secondary] Copy"_qs);
        // Now at 2500 ms, 1.5 s after the second click: nothing may change again, and no timer may
        // be left over.
        m_clock->advance(1000ms);
        QCOMPARE(chip->property("copied").toBool(), false);
        QCOMPARE(m_clock->pendingCount(), 0);

        // Leaving right after a copy and coming back shows a fresh chip.
        clickAt(view, chip, QPointF(2, 2));
        // The chip is left while its check mark shows and its reset is still to come.
        QVERIFY(chip->property("copied").toBool());
        QTest::mouseMove(view.window(), QPoint(100, 110));
        QTRY_VERIFY(!view.find(u"orv.copyChip"_qs));
        QTest::mouseMove(view.window(), QPoint(100, 8));
        QTRY_VERIFY(view.find(u"orv.copyChip"_qs));
        // The chip is looked up again, because the earlier pointer belongs to the chip that went
        // away with the hover.
        QCOMPARE(view.find(u"orv.copyChip"_qs)->property("copied").toBool(), false);
        // Moves past the moment at which the departed chip would have reset, so a callback still
        // scheduled for it would run within this test.
        m_clock->advance(1500ms);
    }

    // An empty text copies nothing and keeps the idle look.
    void copyChipOfEmptyTextDoesNothing() {
        QmlViewFixture view;
        install(view);
        QVERIFY2(view.load("import QtQuick\nimport Orv.Conversation\nCopyChip { text: () => \"\" }",
                           {}, {22, 18}),
                 qPrintable(view.errors()));
        clickAt(view, view.root(), QPointF(11, 9));
        // Not even a clear is recorded, so what was on the clipboard before would stay there.
        QVERIFY(m_clipboard.calls().isEmpty());
        QCOMPARE(view.root()->property("copied").toBool(), false);
        // No copy was made, so no reset may be scheduled either.
        QCOMPARE(m_clock->pendingCount(), 0);
    }

    // The text function runs at the click, not before.
    void copyChipCallsItsTextAtTheClick() {
        QmlViewFixture view;
        install(view);
        // The chip is the root and counts the calls of its own text function, so the test can read
        // the count from view.root().
        QVERIFY2(view.load("import QtQuick\nimport Orv.Conversation\nCopyChip {\n"
                           "property int calls: 0\ntext: () => { calls += 1; return \"all\" } }",
                           {}, {22, 18}),
                 qPrintable(view.errors()));
        QCOMPARE(view.root()->property("calls").toInt(), 0);
        clickAt(view, view.root(), QPointF(11, 9));
        QCOMPARE(view.root()->property("calls").toInt(), 1);
        QCOMPARE(m_clipboard.text(), std::optional(u"all"_qs));
    }

    // The phrases go once round, one every 1.6 s on the clock, and back to
    // "Thinking…"; hidden, the row schedules nothing, and shown again or made
    // anew it starts at 0.
    void thinkingRowGoesRound() {
        QmlViewFixture view;
        install(view);
        QVERIFY2(view.load(source("ThinkingRowView"), {}, {460, 0}), qPrintable(view.errors()));
        // Eight phrases, with the first repeated at the end so that the loop below also steps from
        // the last one back to the start.
        const QList<std::pair<QString, QString>> entries{
            {u"circle.fill"_qs, u"Thinking…"_qs}, {u"sparkle"_qs, u"Philosophising…"_qs},
            {u"hourglass"_qs, u"Pondering…"_qs},  {u"brain"_qs, u"Cogitating…"_qs},
            {u"cloud.fill"_qs, u"Mulling…"_qs},   {u"eye.fill"_qs, u"Reflecting…"_qs},
            {u"flame.fill"_qs, u"Reasoning…"_qs}, {u"leaf.fill"_qs, u"Contemplating…"_qs},
            {u"circle.fill"_qs, u"Thinking…"_qs}};
        // Reads the row's state, which changes at once with the clock, rather than the drawn
        // texts. The root is fetched on each call, so the lambda also works after the second
        // load().
        const auto shown = [&] {
            return std::pair(view.root()->property("symbol").toString(),
                             view.root()->property("phrase").toString());
        };
        QCOMPARE(shown(), entries.first());
        // Checks both sides of each step: after 1599 ms the old entry still shows, and 1 ms later
        // the next one does.
        for (qsizetype step = 1; step < entries.size(); ++step) {
            m_clock->advance(1599ms);
            QCOMPARE(shown(), entries.at(step - 1));
            m_clock->advance(1ms);
            QCOMPARE(shown(), entries.at(step));
        }
        // The phrase and symbol drawn settle on the entry shown.
        QTRY_COMPARE(visibleTexts(view, u"orv.timeline.thinking.phrase"_qs),
                     QStringList{u"Thinking…"_qs});
        // Counts the symbol items whether or not they show: there is one for each of the eight
        // phrases.
        QTRY_COMPARE(view.findAll(u"orv.timeline.thinking.symbol"_qs).size(), 8);

        // Hidden mid-round (the answer came), it schedules nothing; shown
        // again (the next prompt), it starts over at "Thinking…" and waits a
        // whole step before moving on.
        m_clock->advance(3200ms);
        // 3200 ms is two steps of 1600 ms, from the first entry to the one at index 2.
        QCOMPARE(shown(), entries.at(2));
        view.root()->setVisible(false);
        QCOMPARE(m_clock->pendingCount(), 0);
        // Long enough for three steps (4800 ms), so a row that kept counting while hidden would
        // not be back at the first entry.
        m_clock->advance(5000ms);
        view.root()->setVisible(true);
        QCOMPARE(shown(), entries.first());
        QTRY_COMPARE(visibleTexts(view, u"orv.timeline.thinking.phrase"_qs),
                     QStringList{u"Thinking…"_qs});
        m_clock->advance(1599ms);
        QCOMPARE(shown(), entries.first());
        m_clock->advance(1ms);
        QCOMPARE(shown(), entries.at(1));

        // Loading again replaces the row. A single pending timer then shows that the old row's was
        // dropped and only the new row's is waiting.
        QVERIFY2(view.load(source("ThinkingRowView"), {}, {460, 0}), qPrintable(view.errors()));
        QCOMPARE(shown(), entries.first());
        QCOMPARE(m_clock->pendingCount(), 1);
    }

    // The dot pulses from the start, also for one unfinished word, and the
    // text growing does not restart the pulse.
    void streamingRowKeepsItsPulse() {
        QmlViewFixture view;
        install(view);
        QVERIFY2(view.load(source("StreamingAssistantRow"), {{u"text"_qs, u"Sur"_qs}}, {460, 0}),
                 qPrintable(view.errors()));
        QQuickItem* dot = view.find(u"orv.timeline.streaming.dot"_qs);
        QVERIFY(dot);
        QCOMPARE(dot->mapToItem(view.root(), QPointF()).y(), 7.0);
        // Waits until the pulse is under way; at full opacity a restart could not be told from a
        // pulse that went on.
        QTRY_VERIFY(dot->opacity() < 0.9);
        for (const QString& text : {u"Sure"_qs, u"Sure, *here*"_qs, u"Sure, *here* it is"_qs}) {
            // No events are processed between the two readings, so the animation cannot move by
            // itself and any difference would come from the text change.
            const qreal before = dot->opacity();
            view.root()->setProperty("text", text);
            QVERIFY(dot->opacity() == before);
        }
        // The whole reply is still one paragraph, and the emphasis that was completed along the
        // way is drawn without its asterisks.
        QCOMPARE(visibleTexts(view, u"orv.markdown.paragraph"_qs),
                 QStringList{u"Sure, here it is"_qs});
    }

    // Every symbol a row can draw is in the symbol table, so none falls
    // back to the unknown picture.
    void everySymbolIsInTheTable() {
        // The symbols that do not depend on a tool: markers, chevrons, the copy chip and the
        // thinking row. A symbol newly used by one of these has to be added here to be checked.
        QStringList symbols{u"gearshape"_qs,    u"clock"_qs,      u"chevron.up"_qs,
                            u"chevron.down"_qs, u"doc.on.doc"_qs, u"checkmark"_qs,
                            u"circle.fill"_qs,  u"sparkle"_qs,    u"hourglass"_qs,
                            u"brain"_qs,        u"cloud.fill"_qs, u"eye.fill"_qs,
                            u"flame.fill"_qs,   u"leaf.fill"_qs};
        // The tools' symbols come from the presenter itself, so a changed icon is picked up
        // without editing this list. "Foo" brings in the icon of an unknown tool.
        for (const QString& tool :
             {u"Bash"_qs, u"Read"_qs, u"Write"_qs, u"Edit"_qs, u"MultiEdit"_qs, u"Grep"_qs,
              u"Glob"_qs, u"WebSearch"_qs, u"WebFetch"_qs, u"TodoWrite"_qs, u"Task"_qs,
              u"NotebookEdit"_qs, u"BashOutput"_qs, u"KillShell"_qs, u"ExitPlanMode"_qs, u"Foo"_qs})
            symbols << ToolUsePresenter(tool, u"{}"_qs).icon();
        for (const QString& symbol : std::as_const(symbols))
            QVERIFY2(SymbolTable::source(symbol), qPrintable(symbol));
    }

private:
    // Call this before load(), so that the services are there when the QML is created. The rows
    // work on the same fakes that the tests read and advance, and those outlive the view, which is
    // local to each test.
    void install(QmlViewFixture& view) {
        ViewKitServices::install(view.engine(), m_icons);
        ConversationServices::install(view.engine(), m_clipboard, *m_clock);
    }

    // The point is in the item's own coordinates, while the mouse event needs whole window
    // coordinates, so it is mapped and rounded.
    static void clickAt(QmlViewFixture& view, QQuickItem* item, QPointF point) {
        QTest::mouseClick(view.window(), Qt::LeftButton, {}, item->mapToScene(point).toPoint());
    }

    // A missing chevron and a hidden one give the same empty string; to the tests both mean a row
    // that cannot be opened.
    static QString chevronName(const QmlViewFixture& view) {
        const QQuickItem* chevron = view.find(u"orv.chat.toolUse.chevron"_qs);
        return chevron && chevron->isVisible() ? chevron->property("name").toString() : QString();
    }

    static QStringList visibleTexts(const QmlViewFixture& view, const QString& name) {
        QStringList texts;
        for (QQuickItem* item : view.findAll(name)) {
            // A fully faded item still counts as visible in Qt Quick, so the opacity is checked
            // too. Without that, the thinking row's phrases that have faded out would be listed as
            // well.
            if (item->isVisible() && item->opacity() > 0)
                texts << shownText(item);
        }
        return texts;
    }

    // The visible parts of a tool-use row's detail, in order.
    QStringList detailParts(QmlViewFixture& view) {
        QStringList parts;
        const QQuickItem* detail = view.find(u"orv.chat.toolUse.detail"_qs);
        // A closed row gives an empty list, whether its detail is absent or merely hidden.
        if (!detail || !detail->isVisible())
            return parts;
        for (const QString& name :
             {u"todo.marker"_qs, u"todo.text"_qs, u"input"_qs, u"output"_qs}) {
            for (QQuickItem* item : view.findAll(u"orv.chat.toolUse."_qs + name)) {
                if (!item->isVisible() || !item->parentItem()->isVisible())
                    continue;
                // The colour comes first, then the font traits, as in "primary, semibold"; a plain
                // font adds nothing.
                QStringList style{colourName(view, item)};
                const QFont font = item->property("font").value<QFont>();
                if (font.strikeOut())
                    style << u"struck"_qs;
                if (font.weight() == QFont::DemiBold)
                    style << u"semibold"_qs;
                parts << name + u'=' + shownText(item) + u" ["_qs + style.join(u", "_qs) + u']';
            }
        }
        // The todo list in row order: marker and text of each line together.
        if (!parts.isEmpty() && parts.first().startsWith(u"todo.")) {
            // With five entries there are ten parts: markers at 0 to 4 and texts at 5 to 9, so
            // part i belongs with part i + 5. This needs as many texts as markers and no input or
            // output part beside them.
            const qsizetype half = parts.size() / 2;
            QStringList paired;
            for (qsizetype i = 0; i < half; ++i)
                paired << parts.at(i) << parts.at(half + i);
            return paired;
        }
        return parts;
    }

    static QString colourName(QmlViewFixture& view, const QQuickItem* item) {
        return Orv::Testing::paletteColourName(view, item);
    }

    // Gives for example "doc.on.doc [secondary] Copy". Chip and symbol are looked up on each call,
    // so a QTRY comparison follows the current state, but the chip has to exist by then: wait for
    // it first.
    QString chipLook(QmlViewFixture& view) {
        const QQuickItem* chip = view.find(u"orv.copyChip"_qs);
        const QQuickItem* symbol = view.find(u"orv.copyChip.symbol"_qs);
        return symbol->property("name").toString() + u" ["_qs + colourName(view, symbol) +
               u"] "_qs + chip->property("toolTipText").toString();
    }

    std::shared_ptr<FreedesktopIcons> m_icons;
    FakeClipboard m_clipboard;
    // Held by pointer so that init() can put a new clock in place for each test.
    std::unique_ptr<FakeClock> m_clock;
};

ORV_GUI_TEST_MAIN(TimelineRowsTest)
#include "tst_TimelineRows.moc"
