// SPDX-License-Identifier: GPL-3.0-or-later
#include "Conversation/Markdown/AttributedMarkdown.h"
#include "Conversation/Markdown/MarkdownViewSupport.h"
#include "OrvTest.h"

#include <QTextBlock>
#include <QTextDocument>

using namespace Orv;

namespace {

// Two different colours, so that `describe` can tell a quote or rule from a link. The same object
// is handed to `attributedMarkdown`.
const MarkdownColors colors{QColor(u"#808080"_qs), QColor(u"#0000ff"_qs)};

// One run of equal formats as "text@size[ bold|semibold][ italic][ mono]
// [ struck][ secondary][ link=href]"; sizes in logical pixels.
QString describe(const QString& text, const QTextCharFormat& format) {
    const QFont font = format.font();
    // `pixelSize()` is -1 for a font sized in points; such a size is converted at 96 pixels per
    // inch, so 9.75 points give 13.
    const qreal size = font.pixelSize() > 0 ? qreal(font.pixelSize()) : font.pointSizeF() * 96 / 72;
    QString description = text + u'@' + QString::number(size);
    // The heavier weight is tested first, since a bold format would pass the semibold test as
    // well.
    if (format.fontWeight() >= QFont::Bold)
        description += u" bold"_qs;
    else if (format.fontWeight() >= QFont::DemiBold)
        description += u" semibold"_qs;
    if (format.fontItalic())
        description += u" italic"_qs;
    if (format.fontFixedPitch() || font.fixedPitch())
        description += u" mono"_qs;
    if (format.fontStrikeOut())
        description += u" struck"_qs;
    // A format without a colour of its own still returns a default brush. Without this test plain
    // runs would be described with a colour.
    if (format.hasProperty(QTextFormat::ForegroundBrush)) {
        if (format.foreground().color() == colors.secondary)
            description += u" secondary"_qs;
        else if (format.foreground().color() != colors.link)
            description += u" colour="_qs + format.foreground().color().name();
    }
    if (format.isAnchor())
        description += u" link="_qs + format.anchorHref();
    return description;
}

// Every run of the document, in order; line breaks between QTextBlocks are
// left out (the plain text shows them).
QStringList runs(const QTextDocument& document) {
    QStringList described;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        // A fragment is a stretch of one format within a block, so neighbouring text of equal
        // format comes out as one run. An empty block has no fragment and adds nothing.
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
            const QTextFragment piece = fragment.fragment();
            if (piece.isValid())
                described.append(describe(piece.text(), piece.charFormat()));
        }
    }
    return described;
}

} // namespace

class AttributedMarkdownTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void blocks_data() {
        QTest::addColumn<QString>("markdown");
        QTest::addColumn<QString>("plainText");
        QTest::addColumn<QStringList>("runs");

        QTest::newRow("empty") << u""_qs << u""_qs << QStringList{};
        QTest::newRow("blank lines only") << u"\n  \n\t\n"_qs << u""_qs << QStringList{};
        QTest::newRow("blank lines collapse to one empty line")
            << u"one\n\n\n\ntwo"_qs << u"one\n\ntwo"_qs << QStringList{u"one@13"_qs, u"two@13"_qs};
        // The spaces between the styled words are runs of their own, because they must not take
        // over the bold, italic or link format beside them.
        QTest::newRow("paragraph with inline runs")
            << u"a **b** *c* `d` ~~e~~ [f](https://g.example)"_qs << u"a b c d e f"_qs
            << QStringList{u"a @13"_qs, u"b@13 bold"_qs,
                           u" @13"_qs,  u"c@13 italic"_qs,
                           u" @13"_qs,  u"d@13 mono"_qs,
                           u" @13"_qs,  u"e@13 struck"_qs,
                           u" @13"_qs,  u"f@13 link=https://g.example"_qs};
        // Size and weight change with the level: 17 and 15 bold, then 13 semibold, and 12 semibold
        // for both level four and level six.
        QTest::newRow("headings by level")
            << u"# one\n## two\n### three\n#### four\n###### six"_qs
            << u"one\n\ntwo\n\nthree\n\nfour\n\nsix"_qs
            << QStringList{u"one@17 bold"_qs, u"two@15 bold"_qs, u"three@13 semibold"_qs,
                           u"four@12 semibold"_qs, u"six@12 semibold"_qs};
        // Each depth adds four spaces to the text itself, so the indent is part of the run and of
        // the plain text.
        QTest::newRow("list depths")
            << u"- top\n  - one in\n    - two in"_qs
            << u"• top\n\n    • one in\n\n        • two in"_qs
            << QStringList{u"• top@13"_qs, u"    • one in@13"_qs, u"        • two in@13"_qs};
        // The marker "3. " is a run apart from "x" only because the formats differ; "10. y" is
        // plain throughout and stays one run with its indent.
        QTest::newRow("ordered item with a markup-looking marker kept as typed")
            << u"3. *x*\n  10. y"_qs << u"3. x\n\n    10. y"_qs
            << QStringList{u"3. @13"_qs, u"x@13 italic"_qs, u"    10. y@13"_qs};
        // Each code line is its own block and so its own run, with the leading spaces kept.
        QTest::newRow("code block holding asterisks; language not shown")
            << u"```python\nx = **y**\n  `z`\n```"_qs << u"x = **y**\n  `z`"_qs
            << QStringList{u"x = **y**@11.5 mono"_qs, u"  `z`@11.5 mono"_qs};
        // The third cell of the longer row is kept although the header has two, and the header is
        // not padded to match.
        QTest::newRow("table with a longer row, not squared up")
            << u"| a | b |\n|---|---|\n| x | y | z |"_qs << u"a  |  b\nx  |  y  |  z"_qs
            << QStringList{u"a  |  b@12 mono"_qs, u"x  |  y  |  z@12 mono"_qs};
        QTest::newRow("table with no rows")
            << u"| a | b |\n|---|---|"_qs << u"a  |  b"_qs << QStringList{u"a  |  b@12 mono"_qs};
        QTest::newRow("markup in a table cell shows as typed")
            << u"| **a** | <b>c</b> |\n|---|---|\n| [l](https://x.example) | &amp; |"_qs
            << u"**a**  |  <b>c</b>\n[l](https://x.example)  |  &amp;"_qs
            << QStringList{u"**a**  |  <b>c</b>@12 mono"_qs,
                           u"[l](https://x.example)  |  &amp;@12 mono"_qs};
        // The line break inside the quote turns into a space, which belongs to the plain run after
        // the bold one.
        QTest::newRow("quote in the secondary colour, inline read")
            << u"> one **two**\n> three"_qs << u"one two three"_qs
            << QStringList{u"one @13 secondary"_qs, u"two@13 bold secondary"_qs,
                           u" three@13 secondary"_qs};
        // The text right after the rule starts a paragraph of its own, set off by an empty line
        // even though the source has none there.
        QTest::newRow("rule in the secondary colour")
            << u"a\n\n***\nb"_qs << u"a\n\n──────────\n\nb"_qs
            << QStringList{u"a@13"_qs, u"──────────@13 secondary"_qs, u"b@13"_qs};
        QTest::newRow("HTML and entities show as typed")
            << u"<img src=\"https://x.example/a.png\"> &amp; <b>bold</b>"_qs
            << u"<img src=\"https://x.example/a.png\"> &amp; <b>bold</b>"_qs
            << QStringList{u"<img src=\"https://x.example/a.png\"> &amp; <b>bold</b>@13"_qs};
        QTest::newRow("unclosed markup shows unstyled")
            << u"**open `tick"_qs << u"**open `tick"_qs << QStringList{u"**open `tick@13"_qs};
    }
    void blocks() {
        QFETCH(QString, markdown);
        QFETCH(QString, plainText);
        QFETCH(QStringList, runs);
        QTextDocument document;
        // The old text shows that the call replaces the document's content. For the empty input in
        // particular, nothing of it may remain.
        document.setPlainText(u"left over from before"_qs);
        attributedMarkdown(markdown, document, colors);
        QCOMPARE(document.toPlainText(), plainText);
        // `QFETCH` has declared a local `runs` that hides the function, hence the `::`.
        QCOMPARE(::runs(document), runs);
    }

    void openableLinks_data() {
        QTest::addColumn<QString>("link");
        QTest::addColumn<bool>("openable");
        QTest::newRow("https") << u"https://example.org/a?b=c"_qs << true;
        QTest::newRow("http") << u"http://example.org"_qs << true;
        QTest::newRow("mailto") << u"mailto:someone@example.org"_qs << true;
        // Schemes do not depend on case, and QUrl turns them into lower case when parsing.
        QTest::newRow("upper-case scheme") << u"HTTPS://example.org"_qs << true;
        QTest::newRow("file") << u"file:///etc/passwd"_qs << false;
        QTest::newRow("javascript") << u"javascript:alert(1)"_qs << false;
        // A relative address has no scheme and so cannot be among the openable ones.
        QTest::newRow("relative") << u"docs/readme.md"_qs << false;
        QTest::newRow("custom scheme") << u"x-scheme-handler:run"_qs << false;
        QTest::newRow("empty") << u""_qs << false;
    }
    void openableLinks() {
        QFETCH(QString, link);
        QFETCH(bool, openable);
        // Strict parsing takes the link as written; QUrl's default mode would try to repair
        // mistakes in it first.
        QCOMPARE(MarkdownViewSupport::isOpenableLink(QUrl(link, QUrl::StrictMode)), openable);
    }
};

ORV_GUI_TEST_MAIN(AttributedMarkdownTest)
#include "tst_AttributedMarkdown.moc"
