// SPDX-License-Identifier: GPL-3.0-or-later
#include "Conversation/Markdown/InlineMarkdown.h"
#include "OrvTest.h"

using namespace Qt::StringLiterals;
using Orv::AttributedText;

namespace {

// The runs in a compact form: plain runs as their text, other runs as
// {styles|text} or {styles|text->link}, with e emphasis, s strong, c code and
// x strike-through. Fails the test when the runs do not tile the text.
QString describe(const AttributedText& attributed) {
    QString shown;
    // End of the last accepted run, where the next one must start. A broken list returns a message
    // instead of the notation, and since no expected text looks like that, the caller's QCOMPARE
    // fails and shows where the runs went wrong.
    qsizetype covered = 0;
    const AttributedText::Run* previous = nullptr;
    for (const AttributedText::Run& run : attributed.runs) {
        if (run.start != covered || run.length <= 0)
            return u"runs leave a gap or overlap at %1"_s.arg(covered);
        // Neighbours alike in styles and link must come as one run. Without this check two plain
        // runs "a" and "b" would print as "ab", just as a single run does, and the split would go
        // unnoticed.
        if (previous && previous->styles == run.styles && previous->link == run.link)
            return u"equal neighbour runs at %1"_s.arg(covered);
        covered += run.length;
        previous = &run;

        const QString text = attributed.text.sliced(run.start, run.length);
        if (!run.styles && run.link.isEmpty()) {
            shown += text;
            continue;
        }
        QString styles;
        // The order here fixes the order of the letters, so strong emphasis reads "es" and code
        // inside emphasis "ec", whichever marker came first in the text.
        const std::pair<AttributedText::Style, QChar> letters[] = {
            {AttributedText::Style::Emphasis, u'e'},
            {AttributedText::Style::Strong, u's'},
            {AttributedText::Style::Code, u'c'},
            {AttributedText::Style::Strikethrough, u'x'},
        };
        for (const auto& [style, letter] : letters) {
            if (run.styles.testFlag(style))
                styles += letter;
        }
        shown += u'{' + styles + u'|' + text;
        if (!run.link.isEmpty())
            shown += u"->"_s + run.link;
        shown += u'}';
    }
    // The loop can't see text after the last run: "ab" with one run of length 1 ends here as "runs
    // cover 1 of 2 characters". Empty text without runs passes and gives an empty string.
    if (covered != attributed.text.size())
        return u"runs cover %1 of %2 characters"_s.arg(covered).arg(attributed.text.size());
    return shown;
}

} // namespace

// Qt Test pairs read() with read_data() by name and calls it once for each row; the remaining
// slots build their own input.
class InlineMarkdownTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void read_data() {
        QTest::addColumn<QString>("markdown");
        QTest::addColumn<QString>("expected");
        const auto row = [](const char* name, const QString& markdown, const QString& expected) {
            QTest::newRow(name) << markdown << expected;
        };

        row("empty", u""_s, u""_s);
        row("plain", u"just text"_s, u"just text"_s);

        // Emphasis, strong and strike-through.
        row("strong", u"**a**"_s, u"{s|a}"_s);
        row("strong underscores", u"a __b__ c"_s, u"a {s|b} c"_s);
        row("emphasis", u"*a* and _b_"_s, u"{e|a} and {e|b}"_s);
        row("strong emphasis", u"***a***"_s, u"{es|a}"_s);
        // Styles add up where markers nest, so the inner text gets a run of its own: e for "a ",
        // es for "b", then e again for " c".
        row("nested", u"*a **b** c*"_s, u"{e|a }{es|b}{e| c}"_s);
        row("intraword star", u"2*3*4"_s, u"2{e|3}4"_s);
        row("intraword underscore", u"snake_case_name"_s, u"snake_case_name"_s);
        // The inner ** could both open and close. Its length and that of the single star add up to
        // 3, a multiple of three, so the two don't pair and ** stays as text inside the emphasis.
        row("rule of three", u"*a**b*"_s, u"{e|a**b}"_s);
        row("strike-through", u"~~gone~~ kept"_s, u"{x|gone} kept"_s);
        row("single tilde", u"~5 to ~10 min"_s, u"~5 to ~10 min"_s);
        row("triple tilde", u"~~~a~~~"_s, u"~~~a~~~"_s);
        // The emoji takes two UTF-16 units, so its run has length 2; run positions count QChars,
        // not visible characters.
        row("astral text", u"*😀*"_s, u"{e|😀}"_s);

        // Unbalanced markers stay as text.
        row("unclosed strong", u"**a"_s, u"**a"_s);
        row("closer alone", u"a*"_s, u"a*"_s);
        // Surplus markers stay outside the styled run: here the second closing star is left after
        // it, in the next row the first opening star before it.
        row("extra closer", u"*a**"_s, u"{e|a}*"_s);
        row("extra opener", u"**a*"_s, u"*{e|a}"_s);
        row("spaced stars", u"a * b * c"_s, u"a * b * c"_s);
        row("stars alone", u"**"_s, u"**"_s);
        row("unclosed code", u"`a"_s, u"`a"_s);
        row("code lengths differ", u"``a`"_s, u"``a`"_s);

        // Code spans.
        row("code", u"run `make`"_s, u"run {c|make}"_s);
        row("code with backtick", u"`` a ` b ``"_s, u"{c|a ` b}"_s);
        row("code of backticks", u"` `` `"_s, u"{c|``}"_s);
        row("code keeps markup", u"`*a* [b](c) <i>`"_s, u"{c|*a* [b](c) <i>}"_s);
        // One space goes from each end, so two on each side leave one. The next row has nothing
        // but spaces, and there none is taken.
        row("code strips one space", u"`  a  `"_s, u"{c| a }"_s);
        row("code of spaces", u"`  `"_s, u"{c|  }"_s);
        row("code inside emphasis", u"*a `*` b*"_s, u"{e|a }{ec|*}{e| b}"_s);
        // The code span is found before the brackets are paired, so the ] inside it can't end the
        // link text and no link comes about.
        row("code beats link", u"[a `](b)` c"_s, u"[a {c|](b)} c"_s);
        // The run of three finds no partner and stays text, yet the run of two after it must still
        // find its own, and so must the single backticks around y.
        row("code after unclosed and nested runs", u"``` `` ` `` x `y`"_s, u"``` {c|`} x {c|y}"_s);

        // Links.
        row("link", u"see [Orv](https://example.org/x) now"_s,
            u"see {|Orv->https://example.org/x} now"_s);
        row("link title dropped", u"[a](https://example.org \"T\")"_s,
            u"{|a->https://example.org}"_s);
        // One link gives three runs, as the styles differ; each carries the full destination, the
        // plain space between them too.
        row("styled link text", u"[**a** `b`](https://example.org)"_s,
            u"{s|a->https://example.org}{| ->https://example.org}{c|b->https://example.org}"_s);
        row("angle destination", u"[a](<https://example.org/a b>)"_s,
            u"{|a->https://example.org/a b}"_s);
        row("parentheses in destination", u"[a](https://example.org/a_(b))"_s,
            u"{|a->https://example.org/a_(b)}"_s);
        row("escape in destination", u"[a](https://example.org/\\))"_s,
            u"{|a->https://example.org/)}"_s);
        row("emphasis does not cross a link", u"*[a*](https://example.org)"_s,
            u"*{|a*->https://example.org}"_s);
        // The inner link wins. The outer brackets and their destination then stay as plain text,
        // so links never nest in this result.
        row("link in link text", u"[a [b](https://b.example) c](https://e.example)"_s,
            u"[a {|b->https://b.example} c](https://e.example)"_s);
        row("space before destination", u"[a] (b)"_s, u"[a] (b)"_s);
        row("no reference links", u"[a] and [a][b]"_s, u"[a] and [a][b]"_s);
        row("unclosed destination", u"[a](b"_s, u"[a](b"_s);
        // Without a destination the brackets go and the text stays as a plain run, with no link
        // set.
        row("empty destination", u"[a]()"_s, u"a"_s);
        row("destination as written", u"[a](http://[x)"_s, u"{|a->http://[x}"_s);
        row("image shows alt text", u"![a cat](cat.png)"_s, u"a cat"_s);
        row("autolink", u"<https://example.org/a?b=c>"_s,
            u"{|https://example.org/a?b=c->https://example.org/a?b=c}"_s);
        row("email autolink", u"<me@example.org>"_s, u"{|me@example.org->mailto:me@example.org}"_s);

        // Escapes.
        row("escaped stars", u"\\*not em\\*"_s, u"*not em*"_s);
        row("escaped link", u"\\[a\\](b)"_s, u"[a](b)"_s);
        // The two backslashes in the Markdown make one literal backslash, which leaves the star
        // after them free to open emphasis.
        row("escaped backslash", u"a\\\\*b*"_s, u"a\\{e|b}"_s);
        row("escaped backtick", u"\\`a`"_s, u"`a`"_s);
        row("backslash before letter", u"C:\\dir"_s, u"C:\\dir"_s);
        row("trailing backslash", u"a\\"_s, u"a\\"_s);
        row("backslash line break", u"a\\\nb"_s, u"a\nb"_s);

        // Markup of the view stays text; whitespace stays as typed.
        row("html tags", u"<b>bold</b>"_s, u"<b>bold</b>"_s);
        row("image tag", u"<img src=x onerror=alert(1)>"_s, u"<img src=x onerror=alert(1)>"_s);
        row("script", u"<script>alert(1)</script>"_s, u"<script>alert(1)</script>"_s);
        row("comment", u"<!-- c -->"_s, u"<!-- c -->"_s);
        row("entities", u"&amp; &lt;b&gt; &#42;"_s, u"&amp; &lt;b&gt; &#42;"_s);
        row("spaces and line breaks", u"  a  b  \n\n  c\t"_s, u"  a  b  \n\n  c\t"_s);
    }
    void read() {
        QFETCH(QString, markdown);
        QFETCH(QString, expected);
        QCOMPARE(describe(Orv::inlineMarkdown(markdown)), expected);
    }

    // Backtick runs of ever new lengths (1, 2, 3 … 1400: a megabyte), none
    // closed, stay text. Each opening run once looked for its closing run
    // through the whole rest of the text, which froze a streamed answer for
    // seconds; this now takes a few milliseconds.
    void growingBacktickRunsStayText() {
        QString runs;
        // Each length occurs once, so no run has a partner. The backticks add up to 1400 * 1401 /
        // 2 = 980700, plus 1400 spaces that keep the runs apart.
        for (int length = 1; length <= 1400; ++length)
            runs += QString(length, u'`') + u' ';
        QCOMPARE(describe(Orv::inlineMarkdown(runs)), runs);
    }

    void plain_isOneUnstyledRun() {
        // plain() takes the text without reading markers, so the stars stay in a single run. A
        // null string gives no run at all, in keeping with the rule in describe() that a run is
        // never empty.
        const AttributedText text = AttributedText::plain(u"**a**"_s);
        QCOMPARE(describe(text), u"**a**"_s);
        QCOMPARE(text.runs.size(), 1);
        QVERIFY(AttributedText::plain(QString()).runs.isEmpty());
    }
};

ORV_TEST_MAIN(InlineMarkdownTest)
#include "tst_InlineMarkdown.moc"
