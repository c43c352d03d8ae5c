// SPDX-License-Identifier: GPL-3.0-or-later
#include "Conversation/ConversationServices.h"
#include "EventLoop.h"
#include "OrvTest.h"
#include "Platform/fake/FakeClipboard.h"
#include "Platform/fake/FakeClock.h"
#include "Platform/linux/FreedesktopIcons.h"
#include "QmlViewFixture.h"
#include "ShownText.h"
#include "ViewKit/LauncherPalette.h"
#include "ViewKit/ViewKitServices.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QGlyphRun>
#include <QQuickTextDocument>
#include <QRawFont>
#include <QSignalSpy>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFormat>
#include <QTextLayout>
#include <QtQml/qqmlextensionplugin.h>

// Loads the Markdown views into offscreen-style QML fixtures, gives them raw text and checks the
// items, fonts, positions and pixels that come out. A test installs the services on the fixture's
// engine, loads a one-element document made by `viewSource`, then looks items up by their object
// names and reads them back through the helpers at the top. Most tests are tables: a `_data` slot
// lists view types and inputs, and the slot of the same name runs once per row. The clipboard and
// the clock are fakes renewed before each run, so the copy tests can compare whole call lists and
// step time by hand.
Q_IMPORT_QML_PLUGIN(Orv_ViewKitPlugin)
Q_IMPORT_QML_PLUGIN(Orv_ConversationPlugin)

using namespace Orv;
using namespace std::chrono_literals;
using Orv::Testing::QmlViewFixture;
using Orv::Testing::runPostedEvents;
using Orv::Testing::shownText;

namespace {

// Keeps the order of `edits`, so the result can be compared with an expected list of cells. No
// edits give an empty list, which is what the table without rows is compared with.
QStringList shownTexts(const QList<QQuickItem*>& edits) {
    QStringList texts;
    for (const QQuickItem* edit : edits)
        texts.append(shownText(edit));
    return texts;
}

// The faces the edit's layout draws the characters [from, from + length) of
// its first block with, as "family (fixed)" or "family (proportional)".
QStringList drawnFaces(const QQuickItem* edit, int from, int length) {
    // Works only for an item whose `textDocument` property holds a QQuickTextDocument, as a
    // TextEdit's does. Other items would give a null pointer here.
    const auto* document = edit->property("textDocument").value<QQuickTextDocument*>();
    // Positions count from the start of the first block. A caller that finds them in the whole
    // shown text gets the same numbers as long as the characters lie in that first block.
    const QTextLayout* layout = document->textDocument()->firstBlock().layout();
    QStringList faces;
    // The layout splits its glyphs wherever the font changes, so a range in which some characters
    // fall back to another font gives several runs, and every one of them is reported.
    for (const QGlyphRun& run : layout->glyphRuns(from, length)) {
        const QRawFont font = run.rawFont();
        // Asks about the face that was really used for the glyphs, not the family the format
        // requested. A request for a monospaced family that ended in a proportional fallback is
        // therefore seen.
        const bool fixed = QFontDatabase::isFixedPitch(font.familyName(), font.styleName());
        faces.append(font.familyName() + (fixed ? u" (fixed)"_qs : u" (proportional)"_qs));
    }
    // Text that wraps has separate runs on its lines even when the face is the same. Without this
    // step the check for exactly one face could fail on such a text.
    faces.removeDuplicates();
    return faces;
}

// The file names of the block views `blocks` (a MarkdownBlocks) shows, in order.
QStringList loadedViews(const QQuickItem* blocks) {
    QStringList views;
    for (const QQuickItem* child : blocks->childItems()) {
        // QQuickLoader is a private class of Qt, so it is recognised by its class name and its
        // source is read as a property. Child items that are not loaders are passed over.
        if (child->inherits("QQuickLoader"))
            views.append(child->property("source").toUrl().fileName());
    }
    return views;
}

// Makes the tested type the root of the document, so that `view.root()` is the view itself and a
// test can set `raw` on it directly. The name is pasted in as QML code and has to be a type that
// the two imports provide.
QByteArray viewSource(const QString& type) {
    return "import QtQuick\nimport Orv.Conversation\n" + type.toUtf8() + " {}";
}

} // namespace

// Qt Test finds the tests among the private slots: a slot ending in `_data` fills the table for
// the slot it is named after, and `initTestCase` and `init` are run as set-up. Helpers belong in
// the plain private part below, or they would be run as tests themselves.
class MarkdownViewsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Made once for the whole run and shared by the views; the tests only pass it on.
    void initTestCase() { m_icons = std::make_shared<FreedesktopIcons>(); }
    void init() {
        // Runs before every test and before every row of a table. A new clipboard has an empty
        // call list, which the copy tests rely on when they compare or count all calls.
        m_clipboard = FakeClipboard();
        // The old clock is destroyed here. That works because the fixture given a reference to it
        // was local to the previous test and is gone by now.
        m_clock = std::make_unique<FakeClock>();
    }

    void headings_data() {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("textName");
        QTest::addColumn<int>("level");
        QTest::addColumn<int>("pixelSize");
        QTest::addColumn<int>("weight");
        QTest::addColumn<qreal>("topInset");
        // `sizes` holds the pixel sizes of levels 1, 2, 3 and 4, the last one also serving the
        // deeper levels. `insets` holds the top inset of levels 1 and 2 first, then that of the
        // others.
        const struct {
            const char* type;
            const char* textName;
            int sizes[4];
            qreal insets[2];
        } views[] = {{"MarkdownText", "orv.markdown.heading.text", {17, 15, 13, 12}, {4, 1}},
                     {"ChatMarkdownView", "orv.chat.heading.text", {22, 18, 16, 14}, {6, 2}}};
        for (const auto& view : views) {
            for (int level = 1; level <= 6; ++level) {
                // Levels 4 to 6 share the last size. Level 2 gives index 1, so 15 pixels in
                // MarkdownText, while level 6 gives min(6, 4) - 1 = 3, so 12 pixels there and 14
                // in the chat view.
                const int index = std::min(level, 4) - 1;
                QTest::addRow("%s level %d", view.type, level)
                    << QString::fromLatin1(view.type) << QString::fromLatin1(view.textName) << level
                    << view.sizes[index] << int(level <= 2 ? QFont::Bold : QFont::DemiBold)
                    << view.insets[level <= 2 ? 0 : 1];
            }
        }
    }
    void headings() {
        QFETCH(QString, type);
        QFETCH(QString, textName);
        QFETCH(int, level);
        QFETCH(int, pixelSize);
        QFETCH(int, weight);
        QFETCH(qreal, topInset);
        QmlViewFixture view;
        install(view);
        // The marker is as many number signs as the level: level 3 loads "### Title *here*".
        QVERIFY2(view.load(viewSource(type),
                           {{u"raw"_qs, QVariant(QString(level, u'#') + u" Title *here*"_qs)}},
                           {400, 200}),
                 qPrintable(view.errors()));
        QQuickItem* text = view.find(textName);
        QVERIFY(text);
        // Both the number signs and the asterisks must have been read as markup and be gone from
        // the shown text.
        QCOMPARE(shownText(text), u"Title here"_qs);
        const QFont font = text->property("font").value<QFont>();
        QCOMPARE(font.pixelSize(), pixelSize);
        QCOMPARE(font.weight(), weight);
        // This is the position within the text's parent item, so it measures the space that the
        // heading keeps above itself.
        QCOMPARE(text->y(), topInset);
    }

    void bulletInsets_data() {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("markerName");
        QTest::addColumn<QString>("raw");
        QTest::addColumn<qreal>("inset");
        QTest::addColumn<QString>("marker");
        QTest::newRow("text depth 0") << u"MarkdownText"_qs << u"orv.markdown.bullet.marker"_qs
                                      << u"- a"_qs << 0.0 << u"•"_qs;
        // Two spaces make one level of depth, so four spaces give depth 2. The inset is 14 per
        // level here, 2 * 14 = 28, and 16 per level in the chat view, 2 * 16 = 32.
        QTest::newRow("text depth 2") << u"MarkdownText"_qs << u"orv.markdown.bullet.marker"_qs
                                      << u"    - *a*"_qs << 28.0 << u"•"_qs;
        QTest::newRow("chat depth 2") << u"ChatMarkdownView"_qs << u"orv.chat.bullet.marker"_qs
                                      << u"    - a"_qs << 32.0 << u"•"_qs;
        // An ordered item shows its number as the marker, and at depth 0 it starts at the left
        // edge like a bullet does.
        QTest::newRow("chat ordered 10") << u"ChatMarkdownView"_qs << u"orv.chat.bullet.marker"_qs
                                         << u"10. a"_qs << 0.0 << u"10."_qs;
    }
    void bulletInsets() {
        QFETCH(QString, type);
        QFETCH(QString, markerName);
        QFETCH(QString, raw);
        QFETCH(qreal, inset);
        QFETCH(QString, marker);
        QmlViewFixture view;
        install(view);
        QVERIFY2(view.load(viewSource(type), {{u"raw"_qs, raw}}, {400, 100}),
                 qPrintable(view.errors()));
        QQuickItem* markerItem = view.find(markerName);
        QVERIFY(markerItem);
        QCOMPARE(markerItem->property("text").toString(), marker);
        // Mapped to the root because `x()` alone is relative to the marker's parent and would miss
        // an inset applied further up.
        QCOMPARE(markerItem->mapToItem(view.root(), QPointF()).x(), inset);
        // The marker column has the same width for "•" and for "10.", so the texts of the items
        // line up.
        QCOMPARE(markerItem->width(), 14.0);
    }

    // Rows of uneven length are squared up with empty cells, never cut.
    void tableCells_data() {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("raw");
        QTest::addColumn<QStringList>("headers");
        QTest::addColumn<QStringList>("cells");
        for (const QString& type : {u"MarkdownText"_qs, u"ChatMarkdownView"_qs}) {
            // The body row has three cells under two headers. The table grows to three columns and
            // the missing header becomes an empty one.
            QTest::addRow("%s longer row", qPrintable(type))
                << type << u"| a | b |\n|---|---|\n| x | y | z |"_qs
                << QStringList{u"a"_qs, u"b"_qs, u""_qs} << QStringList{u"x"_qs, u"y"_qs, u"z"_qs};
            // Cells are listed row by row: "x" is followed by two empty cells and "p", "q" by one,
            // which makes six for two rows of three columns. The bold mark shows that markup
            // inside a cell is read too.
            QTest::addRow("%s shorter row", qPrintable(type))
                << type << u"| a | b | c |\n|---|---|---|\n| x |\n| **p** | q |"_qs
                << QStringList{u"a"_qs, u"b"_qs, u"c"_qs}
                << QStringList{u"x"_qs, u""_qs, u""_qs, u"p"_qs, u"q"_qs, u""_qs};
            // A header line and its divider are enough to make a table.
            QTest::addRow("%s no rows", qPrintable(type))
                << type << u"| a | b |\n|---|---|"_qs << QStringList{u"a"_qs, u"b"_qs}
                << QStringList{};
        }
    }
    void tableCells() {
        QFETCH(QString, type);
        QFETCH(QString, raw);
        QFETCH(QStringList, headers);
        QFETCH(QStringList, cells);
        QmlViewFixture view;
        install(view);
        QVERIFY2(view.load(viewSource(type), {{u"raw"_qs, raw}}, {500, 300}),
                 qPrintable(view.errors()));
        QQuickItem* table = view.find(u"orv.markdown.table"_qs);
        QVERIFY(table);
        // The column count is that of the widest row, header included, which is why `headers` has
        // the padding in it.
        QCOMPARE(table->property("columnCount").toInt(), headers.size());
        // The comparison depends on order as well as content, so the cells have to be found in
        // reading order.
        QCOMPARE(shownTexts(view.findAll(u"orv.markdown.table.header"_qs)), headers);
        QCOMPARE(shownTexts(view.findAll(u"orv.markdown.table.cell"_qs)), cells);
        QVERIFY(view.find(u"orv.markdown.table.divider"_qs));
        // The table takes the width offered to it.
        QCOMPARE(table->width(), 500.0);
    }

    void codeBlockLabel_data() {
        QTest::addColumn<QString>("raw");
        QTest::addColumn<QString>("label");
        // Without a language after the fence the label falls back to the word "code".
        QTest::newRow("no language") << u"```\nx\n```"_qs << u"code"_qs;
        QTest::newRow("language") << u"```swift\nx\n```"_qs << u"swift"_qs;
        // The label is whatever follows the three backticks, untrimmed.
        QTest::newRow("leading space kept") << u"``` diff\nx\n```"_qs << u" diff"_qs;
        QTest::newRow("case kept, markup as typed") << u"```*C++*\nx\n```"_qs << u"*C++*"_qs;
    }
    void codeBlockLabel() {
        QFETCH(QString, raw);
        QFETCH(QString, label);
        QmlViewFixture view;
        install(view);
        QVERIFY2(view.load(viewSource(u"ChatMarkdownView"_qs), {{u"raw"_qs, raw}}, {400, 200}),
                 qPrintable(view.errors()));
        QQuickItem* labelItem = view.find(u"orv.chat.codeBlock.language"_qs);
        QVERIFY(labelItem);
        // Compares the plain property, where "*C++*" still has its asterisks.
        QCOMPARE(labelItem->property("text").toString(), label);
        // The code ends before the line feed that precedes the closing fence, so it is "x" and not
        // "x" with an empty line.
        QCOMPARE(shownText(view.find(u"orv.chat.codeBlock.code"_qs)), u"x"_qs);
    }

    void codeIsNeitherWrappedNorRead() {
        // Holds bold marks and a pair of backticks that would vanish if the code were read as
        // Markdown, and is far too long for a view 300 wide, so it would break if wrapping were
        // on.
        const QString longLine = u"let **value** = `"_qs + QString(200, u'x') + u"` // done"_qs;
        QmlViewFixture view;
        install(view);
        QVERIFY2(view.load(viewSource(u"ChatMarkdownView"_qs),
                           {{u"raw"_qs, QVariant(u"```\n"_qs + longLine + u"\nnext\n```"_qs)}},
                           {300, 200}),
                 qPrintable(view.errors()));
        QQuickItem* code = view.find(u"orv.chat.codeBlock.code"_qs);
        QVERIFY(code);
        QCOMPARE(shownText(code), longLine + u"\nnext"_qs);
        // `lineCount` counts lines as laid out, wrapped ones included. Two lines of code giving
        // exactly 2 means that the long one was not broken.
        QCOMPARE(code->property("lineCount").toInt(), 2);
        QQuickItem* scroll = view.find(u"orv.chat.codeBlock.scroll"_qs);
        QCOMPARE(scroll->width(), 300.0);
        // The panel keeps the width of the view and its content is wider, so the rest of the line
        // is reached by scrolling sideways.
        QVERIFY(scroll->property("contentWidth").toReal() > scroll->width());
        const QFont font = code->property("font").value<QFont>();
        // QFontInfo describes the font that was matched on this system, whereas the QFont only
        // tells what was asked for.
        QVERIFY(QFontInfo(font).fixedPitch());
    }

    void copyWritesExactlyTheCode() {
        // Leading spaces, a tab, a line feed and markup are all things that a copy made from
        // displayed or trimmed text could lose or change.
        const QString code = u"  a = **1**\n\tb = `2`"_qs;
        QmlViewFixture view;
        install(view);
        QVERIFY2(view.load(viewSource(u"ChatCodeBlockView"_qs), {{u"code"_qs, code}}, {400, 120}),
                 qPrintable(view.errors()));
        QCOMPARE(copyLabel(view), u"Copy"_qs);
        QCOMPARE(symbolName(view), u"doc.on.doc"_qs);
        // Puts other text on the clipboard first, so the press has something to replace. This call
        // is recorded as well and heads the expected list.
        m_clipboard.setText(u"something else"_qs);
        pressCopy(view);
        QCOMPARE(m_clipboard.text(), std::optional(code));
        // One press makes two calls, a clear and then the new text. The whole list is compared, so
        // an extra or reordered call fails the test.
        const QList<FakeClipboard::Call> expected{
            {FakeClipboard::Call::Kind::SetText, u"something else"_qs},
            {FakeClipboard::Call::Kind::Clear, {}},
            {FakeClipboard::Call::Kind::SetText, code}};
        QCOMPARE(m_clipboard.calls(), expected);
        QCOMPARE(copyLabel(view), u"Copied"_qs);
        QCOMPARE(symbolName(view), u"checkmark"_qs);
        // Pins the moment of the reset to 1600 ms: after 1599 ms the label still says "Copied",
        // and one more millisecond turns it back.
        m_clock->advance(1599ms);
        QCOMPARE(copyLabel(view), u"Copied"_qs);
        m_clock->advance(1ms);
        QCOMPARE(copyLabel(view), u"Copy"_qs);
        QCOMPARE(symbolName(view), u"doc.on.doc"_qs);
    }

    // Each press has its own reset: the first one is not restarted.
    void twoPressesResetAfterTheFirst() {
        QmlViewFixture view;
        install(view);
        QVERIFY2(
            view.load(viewSource(u"ChatCodeBlockView"_qs), {{u"code"_qs, u"x"_qs}}, {400, 120}),
            qPrintable(view.errors()));
        pressCopy(view);
        m_clock->advance(1000ms);
        pressCopy(view);
        // Two calls for each press, so four for both. The second press writes again although the
        // label already says "Copied".
        QCOMPARE(m_clipboard.calls().size(), 4);
        // The first press was at 0 and the second at 1000, so this reaches 1599. The next step
        // reaches 1600, when the first reset is due, and the label turns back only 600 ms after
        // the second press.
        m_clock->advance(599ms);
        QCOMPARE(copyLabel(view), u"Copied"_qs);
        m_clock->advance(1ms);
        QCOMPARE(copyLabel(view), u"Copy"_qs);
        // Moves on to 2600, when the reset of the second press is due. It finds the label already
        // turned back, and no pending step remains on the clock.
        m_clock->advance(1000ms);
        QCOMPARE(copyLabel(view), u"Copy"_qs);
        QCOMPARE(m_clock->pendingCount(), 0);
    }

    void agentHtmlShowsAsTyped_data() {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("textName");
        const QString paragraph = u"<img src=\"file:///tmp/x.png\"> <b>b</b> &amp; &lt;"_qs;
        QTest::newRow("selectable")
            << u"SelectableMarkdownText"_qs << u"orv.markdown.selectable"_qs;
        QTest::newRow("markdown text") << u"MarkdownText"_qs << u"orv.markdown.paragraph"_qs;
        QTest::newRow("chat") << u"ChatMarkdownView"_qs << u"orv.chat.paragraph"_qs;
    }
    void agentHtmlShowsAsTyped() {
        QFETCH(QString, type);
        QFETCH(QString, textName);
        // Has a tag that would load a picture, a tag that would make text bold, and two entities
        // that would turn into "&" and "<" if the text were taken as HTML.
        const QString raw = u"<img src=\"file:///tmp/x.png\"> <b>b</b> &amp; &lt;"_qs;
        QmlViewFixture view;
        install(view);
        QVERIFY2(view.load(viewSource(type), {{u"raw"_qs, raw}}, {500, 100}),
                 qPrintable(view.errors()));
        QQuickItem* text = view.find(textName);
        QVERIFY(text);
        QCOMPARE(shownText(text), raw);
        const QTextDocument* document =
            text->property("textDocument").value<QQuickTextDocument*>()->textDocument();
        // An image is kept in a text document as a character with an image format. Looking through
        // the formats catches one even if the shown text looked right.
        for (const QTextFormat& format : document->allFormats())
            QVERIFY(!format.isImageFormat());
    }

    // A code span is drawn in a fixed-pitch face and the text around it in
    // the view's own face, in every kind of view.
    void codeSpansAreMonospaced_data() {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("textName");
        QTest::addColumn<QString>("raw");
        QTest::addColumn<QString>("code");
        const QString paragraph = u"Call `parse()` now"_qs;
        const QString parse = u"parse()"_qs;
        QTest::newRow("selectable")
            << u"SelectableMarkdownText"_qs << u"orv.markdown.selectable"_qs << paragraph << parse;
        QTest::newRow("markdown text")
            << u"MarkdownText"_qs << u"orv.markdown.paragraph"_qs << paragraph << parse;
        QTest::newRow("chat") << u"ChatMarkdownView"_qs << u"orv.chat.paragraph"_qs << paragraph
                              << parse;
        QTest::newRow("chat heading") << u"ChatMarkdownView"_qs << u"orv.chat.heading.text"_qs
                                      << u"## Call `parse()` now"_qs << parse;
        QTest::newRow("chat item") << u"ChatMarkdownView"_qs << u"orv.chat.bullet.text"_qs
                                   << u"- Call `parse()` now"_qs << parse;
        // Long enough to wrap at the width of 500, with bold and slanted runs ahead of the code,
        // so the code's position in the shown text differs from its position in `raw`.
        QTest::newRow("chat, wrapped")
            << u"ChatMarkdownView"_qs << u"orv.chat.paragraph"_qs
            << u"Blocks are read in **one pass**; inline runs become *character formats*, "
               u"`code spans` stay monospaced, and the rest wraps."_qs
            << u"code spans"_qs;
        // The code span fills the cell and starts at position 0, so there is no text before it to
        // compare with.
        QTest::newRow("chat table cell") << u"ChatMarkdownView"_qs << u"orv.markdown.table.cell"_qs
                                         << u"| Name |\n|---|\n| `heading` |"_qs << u"heading"_qs;
    }
    void codeSpansAreMonospaced() {
        QFETCH(QString, type);
        QFETCH(QString, textName);
        QFETCH(QString, raw);
        QFETCH(QString, code);
        QmlViewFixture view;
        install(view);
        QVERIFY2(view.load(viewSource(type), {{u"raw"_qs, raw}}, {500, 200}),
                 qPrintable(view.errors()));
        QQuickItem* text = view.find(textName);
        QVERIFY(text);
        // Searched in the shown text, where the marks are gone. "Call `parse()` now" shows as
        // "Call parse() now", so the code starts at 5 and is 7 characters long.
        const int start = int(shownText(text).indexOf(code));
        QVERIFY(start >= 0);
        const QStringList codeFaces = drawnFaces(text, start, int(code.size()));
        // An empty list would pass the loop below without a single check.
        QVERIFY2(!codeFaces.isEmpty(), "the code is not drawn");
        // Every face has to be fixed. A fallback to a proportional face for only a few characters
        // of the span fails too.
        for (const QString& face : codeFaces)
            QVERIFY2(face.endsWith(u" (fixed)"_qs), qPrintable(codeFaces.join(u", ")));
        // When the code does not come first, the four characters at the start, such as "Call",
        // must be in one proportional face. This catches a fixed-pitch font that was applied to
        // the whole text.
        if (start > 0) {
            const QStringList words = drawnFaces(text, 0, 4);
            QCOMPARE(words.size(), 1);
            QVERIFY2(words.first().endsWith(u" (proportional)"_qs), qPrintable(words.join(u", ")));
        }
    }

    // What reaches the screen: ten "i" of a code span span as much ink as
    // ten "m", as they do in a fixed-pitch face.
    void codeSpansAreDrawnMonospaced_data() {
        QTest::addColumn<QString>("type");
        QTest::newRow("selectable") << u"SelectableMarkdownText"_qs;
        QTest::newRow("markdown text") << u"MarkdownText"_qs;
        QTest::newRow("chat") << u"ChatMarkdownView"_qs;
    }
    void codeSpansAreDrawnMonospaced() {
        QFETCH(QString, type);
        // Gives the distance between the leftmost and the rightmost dark pixel of the view drawn
        // with `raw`, or a negative number if loading failed or nothing was drawn. Each call uses
        // its own fixture, so the two measurements don't affect each other.
        const auto inkWidth = [this, &type](const QString& raw) {
            QmlViewFixture view;
            install(view);
            // Dark pixels are counted as ink below, so the text has to be dark on a light ground.
            // The theme is set before loading, so the view is created with it.
            LauncherPalette::of(view.engine())->setThemeID(u"light"_qs);
            if (!view.load(viewSource(type), {{u"raw"_qs, raw}}, {400, 60}))
                return -1;
            const QImage frame = view.grab();
            // Start values outside the picture on both sides: the first ink pixel replaces both.
            // Without any ink the result is -1 minus the width, which the check for a positive
            // `narrow` rejects.
            int left = frame.width();
            int right = -1;
            for (int y = 0; y < frame.height(); ++y) {
                for (int x = 0; x < frame.width(); ++x) {
                    // The alpha test is needed because a fully transparent pixel usually has zero
                    // colour values and would otherwise count as black.
                    if (qGray(frame.pixel(x, y)) < 128 && qAlpha(frame.pixel(x, y)) > 128) {
                        left = std::min(left, x);
                        right = std::max(right, x);
                    }
                }
            }
            return right - left;
        };
        // The two texts differ only in the ten letters of the code span, so any difference in
        // width comes from that span.
        const int narrow = inkWidth(u"See **this** and `iiiiiiiiii` here"_qs);
        const int wide = inkWidth(u"See **this** and `mmmmmmmmmm` here"_qs);
        QVERIFY(narrow > 0);
        // Allows a fifth of the wider text: 250 pixels would allow 50. In a proportional face ten
        // "m" are several times as wide as ten "i" and go past that. A failed load of the second
        // text gives -1 and is rejected here as well.
        QVERIFY2(qAbs(wide - narrow) <= wide / 5, qPrintable(u"%1 %2"_qs.arg(narrow).arg(wide)));
    }

    // A reply that streams in keeps the items of the blocks that stay,
    // redraws the block that grew, and swaps the view of a block whose kind
    // changed.
    void aGrowingTextRedrawsOnlyItsLastBlock_data() {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("prefix");
        QTest::newRow("markdown text") << u"MarkdownText"_qs << u"orv.markdown"_qs;
        QTest::newRow("chat") << u"ChatMarkdownView"_qs << u"orv.chat"_qs;
    }
    void aGrowingTextRedrawsOnlyItsLastBlock() {
        QFETCH(QString, type);
        QFETCH(QString, prefix);
        QmlViewFixture view;
        install(view);
        QVERIFY2(view.load(viewSource(type), {{u"raw"_qs, u"First\n\nSec"_qs}}, {400, 200}),
                 qPrintable(view.errors()));
        // These pointers are kept to compare identity later. The second one must not be used after
        // its block changes kind, since its item is then deleted.
        const QList<QQuickItem*> before = view.findAll(prefix + u".paragraph"_qs);
        QCOMPARE(before.size(), 2);

        view.root()->setProperty("raw", u"First\n\nSecond grows"_qs);
        const QList<QQuickItem*> grown = view.findAll(prefix + u".paragraph"_qs);
        // Compares the pointers themselves, so both paragraphs must be the same items in the same
        // order, not new ones with the right text.
        QCOMPARE(grown, before);
        QCOMPARE(shownText(grown.at(1)), u"Second grows"_qs);

        // The number sign turns the second block from a paragraph into a heading, so its item has
        // to go while the first paragraph's item stays.
        view.root()->setProperty("raw", u"First\n\n# Second"_qs);
        // The replaced view goes with the next turn's deferred deletions.
        QTRY_COMPARE(view.findAll(prefix + u".paragraph"_qs), QList<QQuickItem*>{before.at(0)});
        QQuickItem* heading = view.find(prefix + u".heading.text"_qs);
        QVERIFY(heading);
        QCOMPARE(shownText(heading), u"Second"_qs);
    }

    // Streamed one character at a time, a block changes kind as it grows: a
    // paragraph becomes a fence, a table or a rule, an item becomes a rule, a
    // heading becomes a table's header, a table falls back to a paragraph.
    // Each view is only ever handed a block of its own kind (a paragraph's
    // view reading a code block's missing text warns, which fails the test),
    // and the views shown at the end are those of the whole text loaded at
    // once.
    void streamedBlocksChangingKind_data() {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("raw");
        // Each text passes through prefixes that read as something other than the end result: a
        // fence, for example, begins with one and then two backticks, which do not open a code
        // block yet.
        const struct {
            const char* name;
            QString raw;
        } texts[] = {
            {"paragraph to fence", u"Intro\n\n```cpp\nint x;\n```\n\nAfter"_qs},
            {"paragraph to table", u"Look:\n\n| a | b |\n|---|---|\n| 1 | 2 |"_qs},
            {"paragraph to rule and back", u"**\n\n***Bold*** then --- x\n\n---"_qs},
            {"item to rule", u"- - -\n\n1. one\n* * *"_qs},
            {"heading to table", u"# a | b\n|---|---|\n| 1 | 2 |"_qs},
            {"table back to paragraph", u"a | b\n|--x y\n\nend"_qs},
            {"quote and nested item", u"> said\n  - deep\n\n`code`"_qs},
        };
        // Seven texts for each of the two views, so 14 rows.
        for (const QString& type : {u"MarkdownText"_qs, u"ChatMarkdownView"_qs}) {
            for (const auto& text : texts)
                QTest::addRow("%s %s", qPrintable(type), text.name) << type << text.raw;
        }
    }
    void streamedBlocksChangingKind() {
        QFETCH(QString, type);
        QFETCH(QString, raw);
        // The reference: the same type and size, given the whole text at once.
        QmlViewFixture whole;
        install(whole);
        QVERIFY2(whole.load(viewSource(type), {{u"raw"_qs, raw}}, {400, 400}),
                 qPrintable(whole.errors()));

        QmlViewFixture streamed;
        install(streamed);
        // Starts with no text, so even the first character arrives as an update.
        QVERIFY2(streamed.load(viewSource(type), {{u"raw"_qs, QString()}}, {400, 400}),
                 qPrintable(streamed.errors()));
        // Runs up to and including the full size, so the last step hands over the whole text and
        // the two views can be compared.
        for (qsizetype length = 1; length <= raw.size(); ++length) {
            streamed.root()->setProperty("raw", raw.first(length));
            // Lets work that was queued for this prefix run before the next character comes.
            // Without it, several steps could collapse into one and the kinds in between would not
            // be shown.
            runPostedEvents();
        }
        // Views replaced on the way go with the deferred deletions.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Compared before the pixels because a list of view names tells which block ended as the
        // wrong kind, while two unequal pictures do not.
        QCOMPARE(loadedViews(streamed.root()), loadedViews(whole.root()));
        // Has to match pixel for pixel, which also covers leftovers of an earlier kind, such as a
        // wrong height or spacing.
        QCOMPARE(streamed.grab(), whole.grab());
    }

    // A streamed paragraph reaches its edit in as many document changes
    // (emptied, then filled in one edit) whatever its number of styled runs,
    // so the edit lays it out once per change, not once per run.
    void aParagraphIsFilledInOneEdit() {
        QmlViewFixture view;
        install(view);
        QVERIFY2(view.load(viewSource(u"MarkdownText"_qs), {{u"raw"_qs, u"Start"_qs}}, {400, 400}),
                 qPrintable(view.errors()));
        QQuickItem* paragraph = view.find(u"orv.markdown.paragraph"_qs);
        QVERIFY(paragraph);
        // The document is fetched once and watched through both updates. This holds only while the
        // paragraph keeps its item, which is checked at the end.
        QTextDocument* document =
            paragraph->property("textDocument").value<QQuickTextDocument*>()->textDocument();
        // Counts the document changes made while `raw` is being set. The spy is created anew for
        // each call, and a change made later from the event loop would not be in the count.
        const auto changesToShow = [&](const QString& raw) {
            QSignalSpy changes(document, &QTextDocument::contentsChange);
            view.root()->setProperty("raw", raw);
            return changes.size();
        };
        // The baseline is measured rather than written as a number, so the test only demands that
        // a heavily styled text costs no more changes than a plain one.
        const qsizetype oneRun = changesToShow(u"Start plain"_qs);
        QString raw = u"Start"_qs;
        QString shown = raw;
        // Builds the Markdown and its expected plain form side by side. Forty rounds with bold,
        // code and slanted runs make a filling run by run show up as a much larger count.
        for (int run = 0; run < 40; ++run) {
            raw += u" plain **bold** `code()` *slanted*"_qs;
            shown += u" plain bold code() slanted"_qs;
        }
        QCOMPARE(changesToShow(raw), oneRun);
        // If the item had been replaced, the spy would have watched the document of the old one
        // and the equal counts would mean nothing.
        QCOMPARE(view.find(u"orv.markdown.paragraph"_qs), paragraph);
        QCOMPARE(shownText(paragraph), shown);
    }

    void emptyTextShowsNothing_data() {
        QTest::addColumn<QString>("type");
        QTest::newRow("selectable") << u"SelectableMarkdownText"_qs;
        QTest::newRow("markdown text") << u"MarkdownText"_qs;
        QTest::newRow("chat") << u"ChatMarkdownView"_qs;
    }
    void emptyTextShowsNothing() {
        QFETCH(QString, type);
        QmlViewFixture view;
        install(view);
        // Not an empty string but only line feeds and spaces, so it also shows that blank lines
        // don't make a block.
        QVERIFY2(view.load(viewSource(type), {{u"raw"_qs, u"\n\n  \n"_qs}}, {300, 100}),
                 qPrintable(view.errors()));
        // The selectable view is itself a text edit, which keeps the height of a line even when
        // empty, so its text is checked. The other two stack their blocks, and no blocks means no
        // height.
        if (type == u"SelectableMarkdownText")
            QCOMPARE(shownText(view.root()), QString());
        else
            QCOMPARE(view.root()->implicitHeight(), 0.0);
    }

private:
    // Has to come before `load`, so that the services are on the engine when the view is created.
    // The clipboard and clock are the test's own members, which is how a test can inspect and
    // drive what the view uses; `init` must have made the clock.
    void install(QmlViewFixture& view) {
        ViewKitServices::install(view.engine(), m_icons);
        ConversationServices::install(view.engine(), m_clipboard, *m_clock);
    }

    // For views that show a code block: the label is used without a check that it was found. The
    // same holds for `symbolName`.
    static QString copyLabel(const QmlViewFixture& view) {
        return view.find(u"orv.chat.codeBlock.copy.label"_qs)->property("text").toString();
    }
    static QString symbolName(const QmlViewFixture& view) {
        return view.find(u"orv.chat.codeBlock.copy.symbol"_qs)->property("name").toString();
    }
    // Sends a real mouse click through the window, so the button's own input handling is tested
    // too. A missing button marks the test as failed but returns only from this helper.
    static void pressCopy(QmlViewFixture& view) {
        QQuickItem* button = view.find(u"orv.chat.codeBlock.copy"_qs);
        QVERIFY(button);
        // `mouseClick` takes a point in the window, so the centre is mapped from the button's own
        // coordinates to those of the scene.
        const QPoint centre =
            button->mapToScene(QPointF(button->width() / 2, button->height() / 2)).toPoint();
        QTest::mouseClick(view.window(), Qt::LeftButton, {}, centre);
    }

    std::shared_ptr<FreedesktopIcons> m_icons;
    FakeClipboard m_clipboard;
    // Held by pointer so that `init` can put a new clock in place of the old one for each run.
    std::unique_ptr<FakeClock> m_clock;
};

ORV_GUI_TEST_MAIN(MarkdownViewsTest)
#include "tst_MarkdownViews.moc"
