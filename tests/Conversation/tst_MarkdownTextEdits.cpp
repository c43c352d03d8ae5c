// SPDX-License-Identifier: GPL-3.0-or-later
#include "Conversation/Markdown/MarkdownTextEdits.h"
#include "OrvTest.h"

#include <QTextDocument>

using namespace Qt::StringLiterals;
namespace Edits = Orv::MarkdownTextEdits;
using Edits::Selection;

// Checks the markdown edits on a bare QTextDocument, with no view around it. One table names an
// edit as "wrap" or "toggle", runs it once, compares the text, then undoes it. The other plays a
// list of steps in which the selection left by one step is the input of the next, so a wrong caret
// shows up as wrong text later. Declaring Selection as a metatype lets it be a column of the test
// tables.
Q_DECLARE_METATYPE(Orv::MarkdownTextEdits::Selection)

namespace {

// The document's text as typed: its paragraph separators are the line
// feeds; a line separator stays one.
QString textOf(const QTextDocument& document) {
    QString text = document.toRawText();
    // toPlainText() would turn both separators into line feeds, and the line separator row could
    // no longer tell them apart.
    return text.replace(QChar::ParagraphSeparator, u'\n');
}

} // namespace

class MarkdownTextEditsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Each edit, then one undo, which takes the whole edit back.
    void edits_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<Selection>("selection");
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QString>("marker");
        QTest::addColumn<QString>("expected");
        // Compared for "wrap" rows only; "toggle" rows leave it as Selection{}.
        QTest::addColumn<Selection>("selected");

        // Two UTF-16 units, so Selection{1, 3} covers the whole emoji and a one-unit marker moves
        // it to {2, 4}.
        const QString thumbsUp = u"\U0001F44D"_s;
        QTest::newRow("wrap an empty text")
            << QString() << Selection{0, 0} << u"wrap"_s << u"**"_s << u"****"_s << Selection{2, 2};
        QTest::newRow("wrap a selection") << u"a bold b"_s << Selection{2, 6} << u"wrap"_s
                                          << u"**"_s << u"a **bold** b"_s << Selection{4, 8};
        // The start lies after the end here, yet the result comes back in order: 2 and 6 each move
        // by the marker's two units, to 4 and 8.
        QTest::newRow("wrap a selection made backwards")
            << u"a bold b"_s << Selection{6, 2} << u"wrap"_s << u"~~"_s << u"a ~~bold~~ b"_s
            << Selection{4, 8};
        QTest::newRow("wrap an emoji") << u"x"_s + thumbsUp + u"y"_s << Selection{1, 3} << u"wrap"_s
                                       << u"`"_s << u"x`"_s + thumbsUp + u"`y"_s << Selection{2, 4};
        QTest::newRow("wrap across lines") << u"ab\ncd"_s << Selection{1, 4} << u"wrap"_s << u"_"_s
                                           << u"a_b\nc_d"_s << Selection{2, 5};
        QTest::newRow("bullet on")
            << u"item"_s << Selection{2, 2} << u"toggle"_s << u"- "_s << u"- item"_s << Selection{};
        QTest::newRow("bullet off")
            << u"- item"_s << Selection{3, 3} << u"toggle"_s << u"- "_s << u"item"_s << Selection{};
        // The dash has no space after it, so it doesn't count as the marker and a full one is
        // added.
        QTest::newRow("bullet before a dash")
            << u"-x"_s << Selection{0, 0} << u"toggle"_s << u"- "_s << u"- -x"_s << Selection{};
        QTest::newRow("a three-line selection") << u"a\nb\nc"_s << Selection{0, 5} << u"toggle"_s
                                                << u"- "_s << u"- a\nb\nc"_s << Selection{};
        QTest::newRow("a selection starting on the middle line")
            << u"a\nb\nc"_s << Selection{2, 5} << u"toggle"_s << u"- "_s << u"a\n- b\nc"_s
            << Selection{};
        QTest::newRow("a caret after a final line feed")
            << u"a\n"_s << Selection{2, 2} << u"toggle"_s << u"- "_s << u"a\n- "_s << Selection{};
        // The text is a single block, so the line start at 2 has to be found from the separator,
        // not from the block.
        QTest::newRow("a line separator starts a line")
            << u"a\u2028b"_s << Selection{3, 3} << u"toggle"_s << u"- "_s << u"a\u2028- b"_s
            << Selection{};
        // Only the exact marker is taken off: "3. " differs from "1. ", so the marker is added in
        // front.
        QTest::newRow("numbered on a numbered line") << u"3. x"_s << Selection{4, 4} << u"toggle"_s
                                                     << u"1. "_s << u"1. 3. x"_s << Selection{};
        QTest::newRow("numbered off")
            << u"1. x"_s << Selection{0, 0} << u"toggle"_s << u"1. "_s << u"x"_s << Selection{};
    }

    void edits() {
        QFETCH(QString, text);
        QFETCH(Selection, selection);
        QFETCH(QString, edit);
        QFETCH(QString, marker);
        QFETCH(QString, expected);
        QFETCH(Selection, selected);
        QTextDocument document;
        document.setPlainText(text);
        QCOMPARE(textOf(document), text);
        if (edit == u"wrap") {
            const Selection shown = Edits::wrapSelection(document, selection, marker);
            QCOMPARE(shown.start, selected.start);
            QCOMPARE(shown.end, selected.end);
        } else {
            // Only the start is passed, so a selection over several lines changes just the line it
            // starts on.
            Edits::toggleLinePrefix(document, selection.start, marker);
        }
        QCOMPARE(textOf(document), expected);
        // setPlainText() cleared the undo history, so this step can only be the edit's; an edit
        // recorded as two steps would be left half undone.
        document.undo();
        QCOMPARE(textOf(document), text);
    }

    // A formatting command at a caret, then typing, as the input bar's
    // buttons and keys do it: a second press inside the pair the first one
    // opened closes it.
    void wrapThenType_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("caret");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("expected");
        // From an empty text: "****" with the caret at 2, "**x**" at 3, then the second press only
        // moves the caret to 5, where "y" lands.
        const QStringList boldTwice{u"wrap **"_s, u"x"_s, u"wrap **"_s, u"y"_s};
        QTest::newRow("bold closes bold") << QString() << 0 << boldTwice << u"**x**y"_s;
        QTest::newRow("after text") << u"say "_s << 4 << boldTwice << u"say **x**y"_s;
        QTest::newRow("code closes code")
            << QString() << 0 << QStringList{u"wrap `"_s, u"x"_s, u"wrap `"_s, u"y"_s} << u"`x`y"_s;
        QTest::newRow("a third press opens again")
            << QString() << 0 << QStringList{u"wrap **"_s, u"x"_s, u"wrap **"_s, u"wrap **"_s}
            << u"**x******"_s;
        // The asterisks after the caret open a pair, so they must not be stepped over as a closing
        // marker.
        QTest::newRow("before a closed pair's opening")
            << u"**b**"_s << 0 << QStringList{u"wrap **"_s, u"a"_s} << u"**a****b**"_s;
        // The next character is an asterisk, but it belongs to a "**", so a single "*" opens a new
        // pair.
        QTest::newRow("italic inside bold opens")
            << u"****"_s << 2 << QStringList{u"wrap *"_s, u"i"_s} << u"***i***"_s;
    }

    void wrapThenType() {
        QFETCH(QString, text);
        QFETCH(int, caret);
        QFETCH(QStringList, steps);
        QFETCH(QString, expected);
        QTextDocument document;
        document.setPlainText(text);
        Selection selection{caret, caret};
        for (const QString& step : steps) {
            if (step.startsWith(u"wrap "_s)) {
                selection = Edits::wrapSelection(document, selection, step.sliced(5));
            } else {
                Edits::replaceSelection(document, selection, step);
                // The caret is moved by hand past the typed text, counted in UTF-16 units as
                // document positions are.
                selection.start = selection.end = selection.start + int(step.size());
            }
        }
        QCOMPARE(textOf(document), expected);
    }

    // A suffix of its own.
    void wrapWithSuffix() {
        QTextDocument document;
        document.setPlainText(u"link"_s);
        const Selection shown = Edits::wrapSelection(document, {0, 4}, u"["_s, u"]()"_s);
        QCOMPARE(textOf(document), u"[link]()"_s);
        // The selection moves by the prefix's one unit; the suffix's length has no part in it.
        QCOMPARE(shown, (Selection{1, 5}));
    }
};

ORV_GUI_TEST_MAIN(MarkdownTextEditsTest)
#include "tst_MarkdownTextEdits.moc"
