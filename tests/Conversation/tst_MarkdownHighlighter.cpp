// SPDX-License-Identifier: GPL-3.0-or-later
#include "Conversation/MarkdownHighlighter.h"
#include "OrvTest.h"

#include <QFontDatabase>
#include <QTextBlock>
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
    const QColor colour = format.foreground().color();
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

// Every character's look, as runs "LOOK N" (N characters alike), lines
// apart with " / "; "" for an empty text.
QString looksOf(const QTextDocument& document) {
    QStringList lines;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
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
        lines << runs.join(u", "_s);
    }
    return lines.join(u" / "_s);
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
