// SPDX-License-Identifier: GPL-3.0-or-later
#include "Conversation/Markdown/MarkdownHighlighter.h"
#include "OrvTest.h"

#include <QAbstractTextDocumentLayout>
#include <QFontDatabase>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

using namespace Qt::StringLiterals;
using Orv::MarkdownHighlighter;

namespace {

const QColor textColour(20, 20, 20);
const QColor dimColour(150, 150, 150);
const QColor accentColour(0, 120, 255);

MarkdownHighlighter::Style style() {
    QFont base(u"DejaVu Sans"_s);
    base.setPointSizeF(10.5);
    return {base, textColour, dimColour, accentColour};
}

// What one character is drawn with: its font kind ("bold", "italic",
// "code"), its colour when not the text's ("dim", "accent"), "strike" and
// "bg", joined with "+"; "plain" for none.
QString describe(const QTextCharFormat& format) {
    QStringList parts;
    const QFont font = format.font();
    if (font.family() == QFontDatabase::systemFont(QFontDatabase::FixedFont).family()) {
        parts << u"code"_s;
        if (!qFuzzyCompare(font.pointSizeF(), 10.0) || font.bold() || font.italic())
            parts << u"(bad code font)"_s;
    } else if (font.bold()) {
        parts << (font.italic() ? u"bold+italic"_s : u"bold"_s);
    } else if (font.italic()) {
        parts << u"italic"_s;
    }
    // Without a colour of its own a character takes the text's.
    const QColor colour =
        format.hasProperty(QTextFormat::ForegroundBrush) ? format.foreground().color() : textColour;
    if (colour == dimColour)
        parts << u"dim"_s;
    else if (colour == accentColour)
        parts << u"accent"_s;
    else if (colour != textColour)
        parts << u"(other colour)"_s;
    if (font.strikeOut())
        parts << u"strike"_s;
    if (format.hasProperty(QTextFormat::BackgroundBrush))
        parts << u"bg"_s;
    return parts.isEmpty() ? u"plain"_s : parts.join(u'+');
}

// Every character's look in `block`, as runs "LOOK N" (N characters alike).
QString looksOf(const QTextBlock& block) {
    QList<QTextCharFormat> formats(block.length() - 1, QTextCharFormat());
    for (const QTextLayout::FormatRange& range : block.layout()->formats()) {
        for (int at = range.start; at < range.start + range.length; ++at)
            formats[at] = range.format;
    }
    QStringList runs;
    QString last;
    int count = 0;
    for (const QTextCharFormat& format : formats) {
        const QString look = describe(format);
        if (look != last && count > 0) {
            runs << last + u' ' + QString::number(count);
            count = 0;
        }
        last = look;
        ++count;
    }
    if (count > 0)
        runs << last + u' ' + QString::number(count);
    return runs.join(u", "_s);
}

// Every line's looks, lines apart with " / "; "" for an empty text.
QString looksOf(const QTextDocument& document) {
    QStringList lines;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        lines << looksOf(block);
    return lines.join(u" / "_s);
}

// The lines of `document` whose looks are not `looks`, by number.
QList<int> linesNotLike(const QTextDocument& document, const QString& looks) {
    QList<int> lines;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (looksOf(block) != looks)
            lines << block.blockNumber();
    }
    return lines;
}

} // namespace

class MarkdownHighlighterTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void styling_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("looks");

        QTest::newRow("bold") << u"a **bold** b"_s << u"plain 2, dim 2, bold 4, dim 2, plain 2"_s;
        QTest::newRow("a line feed inside the pair") << u"**bo\nld**"_s << u"plain 4 / plain 4"_s;
        QTest::newRow("single asterisks") << u"*x*"_s << u"dim 1, italic 1, dim 1"_s;
        QTest::newRow("double asterisks are bold, not italic")
            << u"**x**"_s << u"dim 2, bold 1, dim 2"_s;
        QTest::newRow("underscores inside a word")
            << u"snake_case_name"_s << u"plain 5, dim 1, italic 4, dim 1, plain 4"_s;
        QTest::newRow("strike-through") << u"~~gone~~"_s << u"dim 2, strike 4, dim 2"_s;
        QTest::newRow("a code span over bold")
            << u"`**x**`"_s << u"dim 1, code+dim+bg 2, code+bg 1, code+dim+bg 2, dim 1"_s;
        QTest::newRow("strike-through over bold keeps both")
            << u"~~**x**~~"_s << u"dim 2, dim+strike 2, bold+strike 1, dim+strike 2, dim 2"_s;
        QTest::newRow("list markers at a line start")
            << u"- a\n* b\n  - c\nx - d"_s
            << u"accent 2, plain 1 / accent 2, plain 1 / plain 5 / plain 5"_s;
        QTest::newRow("numbers") << u"12. a\n12.a"_s << u"accent 4, plain 1 / plain 4"_s;
        QTest::newRow("empty") << QString() << QString();
    }

    // Each character's look after styling a bare document.
    void styling() {
        QFETCH(QString, text);
        QFETCH(QString, looks);
        QTextDocument document;
        document.setPlainText(text);
        MarkdownHighlighter highlighter(&document, style());
        highlighter.rehighlight();
        QCOMPARE(looksOf(document), looks);
        // The styling is on screen only: the text stays as typed.
        QCOMPARE(document.toPlainText(), text);
    }

    void longChange_data() {
        QTest::addColumn<int>("lines");
        QTest::addColumn<bool>("stylesLater");

        // Each line is 10 characters with its line feed.
        const int atOnce = MarkdownHighlighter::styledAtOnce;
        QTest::newRow("twice the styled ends, styled whole") << 2 * atOnce / 10 << false;
        QTest::newRow("longer, its middle later") << 10 * atOnce / 10 << true;
    }

    // A long change (a paste) is styled at both ends at once and in the
    // middle on later turns; a line typed in meanwhile is styled at once,
    // and the lines after it still wait.
    void longChange() {
        QFETCH(int, lines);
        QFETCH(bool, stylesLater);
        const QString bold = u"dim 2, bold 1, dim 2, plain 4"_s;
        QTextDocument document;
        // A document tells of its changes once it has a layout, as an edit's
        // has.
        document.documentLayout();
        MarkdownHighlighter highlighter(&document, style());
        QTextCursor(&document).insertText(u"**b** xyz\n"_s.repeated(lines));
        QCOMPARE(highlighter.isStylingLater(), stylesLater);
        const QList<int> unstyled = linesNotLike(document, bold);
        // The empty line after the last line feed is the only one unlike.
        if (!stylesLater) {
            QCOMPARE(unstyled, QList<int>{lines});
            return;
        }
        const int atOnceLines = MarkdownHighlighter::styledAtOnce / 10;
        QVERIFY(unstyled.size() > 1);
        QVERIFY2(unstyled.first() >= atOnceLines, qPrintable(QString::number(unstyled.first())));
        QVERIFY(unstyled.at(unstyled.size() - 2) < lines - atOnceLines);
        for (int line : unstyled.first(unstyled.size() - 1))
            QCOMPARE(looksOf(document.findBlockByNumber(line)), u"plain 9"_s);

        // Typed into a waiting line: that line is styled, the next waits.
        const int middle = lines / 2;
        QVERIFY(unstyled.contains(middle) && unstyled.contains(middle + 1));
        QTextCursor typing(document.findBlockByNumber(middle));
        typing.insertText(u"*i* "_s);
        QCOMPARE(looksOf(document.findBlockByNumber(middle)),
                 u"dim 1, italic 1, dim 1, plain 1, dim 2, bold 1, dim 2, plain 4"_s);
        QCOMPARE(looksOf(document.findBlockByNumber(middle + 1)), u"plain 9"_s);

        QTRY_VERIFY(!highlighter.isStylingLater());
        QCOMPARE(linesNotLike(document, bold), (QList<int>{middle, lines}));
    }

    // A long paste over a selection: the lines around it keep their styling
    // and its ends are styled at once; a second long paste among lines that
    // still wait leaves nothing unstyled after the turns.
    void longPasteOverASelection() {
        const QString line = u"**b** xyz\n"_s;
        const QString bold = u"dim 2, bold 1, dim 2, plain 4"_s;
        const int lines = 10 * MarkdownHighlighter::styledAtOnce / 10;
        QTextDocument document;
        document.documentLayout();
        MarkdownHighlighter highlighter(&document, style());
        QTextCursor(&document).insertText(line.repeated(4));

        QTextCursor selection(document.findBlockByNumber(1));
        selection.setPosition(document.findBlockByNumber(3).position(), QTextCursor::KeepAnchor);
        selection.insertText(line.repeated(lines));
        QVERIFY(highlighter.isStylingLater());
        for (int styledAtOnce : {0, 1, lines, lines + 1})
            QCOMPARE(looksOf(document.findBlockByNumber(styledAtOnce)), bold);
        QCOMPARE(looksOf(document.findBlockByNumber(lines / 2)), u"plain 9"_s);

        QTextCursor(document.findBlockByNumber(lines / 2)).insertText(line.repeated(lines));
        QTRY_VERIFY(!highlighter.isStylingLater());
        QCOMPARE(linesNotLike(document, bold), QList<int>{2 * lines + 2});
    }

    // A paste of asterisks a megabyte long is styled block by block without
    // the patterns backtracking across it.
    void longRunOfAsterisks() {
        QTextDocument document;
        document.setPlainText(QString(1 << 20, u'*'));
        MarkdownHighlighter highlighter(&document, style());
        highlighter.rehighlight();
        QCOMPARE(looksOf(document), u"plain 1048576"_s);
    }
};

ORV_GUI_TEST_MAIN(MarkdownHighlighterTest)
#include "tst_MarkdownHighlighter.moc"
