// SPDX-License-Identifier: GPL-3.0-or-later
#include "Conversation/Markdown/MarkdownBlockParser.h"
#include "OrvTest.h"

#include <QSet>

using namespace Qt::StringLiterals;
using Orv::MarkdownBlock;

using Kinds = QList<MarkdownBlock::Kind>;
// Test columns store their values by meta type, so the list needs one for addColumn and QFETCH to
// carry it.
Q_DECLARE_METATYPE(Kinds)

namespace {

// Joins several lambdas into one object by inheriting from them and exposing all their call
// operators. std::visit then picks the one for the block type held, and a type that none of them
// accepts stops the build.
template <typename... Visitors>
struct Overloaded : Visitors... {
    using Visitors::operator()...;
};

// One readable line per block, so a failing row shows what was parsed.
QString describe(const MarkdownBlock::Kind& kind) {
    // The marks make spaces at the ends and empty texts visible: ‹› is an empty cell and ‹  item
    // › an item that kept its spaces.
    const auto quoted = [](const QString& text) -> QString { return u'‹' + text + u'›'; };
    const auto cells = [&quoted](const QStringList& row) {
        QStringList shown;
        for (const QString& cell : row)
            shown.append(quoted(cell));
        return shown.join(u' ');
    };
    // std::visit wants the same return type from each lambda. Naming QString does that, whatever
    // type the string concatenation inside has.
    return std::visit(Overloaded{
                          [&](const MarkdownBlock::Paragraph& block) -> QString {
                              return u"paragraph "_s + quoted(block.text);
                          },
                          [&](const MarkdownBlock::Heading& block) -> QString {
                              return u"heading %1 "_s.arg(block.level) + quoted(block.text);
                          },
                          [&](const MarkdownBlock::Bullet& block) -> QString {
                              return u"bullet %1 depth %2 "_s.arg(block.marker).arg(block.depth) +
                                     quoted(block.text);
                          },
                          [&](const MarkdownBlock::CodeBlock& block) -> QString {
                              // A missing language prints as a bare "-" and an empty one as ‹›, so
                              // the two can't be mistaken for each other.
                              return u"code "_s +
                                     (block.language ? quoted(*block.language) : u"-"_s) + u' ' +
                                     quoted(block.code);
                          },
                          [&](const MarkdownBlock::Table& block) -> QString {
                              // Headers come first, then each row after a slash, as in: table ‹a›
                              // ‹b› / ‹1› ‹2›. Rows are printed at their own length, so a short or
                              // long one shows.
                              QString shown = u"table "_s + cells(block.headers);
                              for (const QStringList& row : block.rows)
                                  shown += u" / "_s + cells(row);
                              return shown;
                          },
                          [&](const MarkdownBlock::Blockquote& block) -> QString {
                              return u"quote "_s + quoted(block.text);
                          },
                          [](const MarkdownBlock::HorizontalRule&) -> QString { return u"rule"_s; },
                      },
                      kind);
}

QStringList describe(const Kinds& kinds) {
    QStringList lines;
    for (const auto& kind : kinds)
        lines.append(describe(kind));
    return lines;
}

// Drops the ids, which differ from one parse to the next, and leaves the part that two parses of
// the same text must agree on.
Kinds kindsOf(const QList<MarkdownBlock>& blocks) {
    Kinds kinds;
    for (const MarkdownBlock& block : blocks)
        kinds.append(block.kind);
    return kinds;
}

MarkdownBlock::Kind paragraph(const QString& text) {
    return MarkdownBlock::Paragraph{text};
}
MarkdownBlock::Kind heading(const QString& text, int level) {
    return MarkdownBlock::Heading{text, level};
}
// The defaults stand for a top-level unordered item. The block type itself takes the marker before
// the depth, the reverse of the order here.
MarkdownBlock::Kind bullet(const QString& text, int depth = 0, const QString& marker = u"•"_s) {
    return MarkdownBlock::Bullet{text, marker, depth};
}
MarkdownBlock::Kind code(const QString& text, std::optional<QString> language = std::nullopt) {
    return MarkdownBlock::CodeBlock{text, std::move(language)};
}
MarkdownBlock::Kind table(const QStringList& headers, const QList<QStringList>& rows = {}) {
    return MarkdownBlock::Table{headers, rows};
}
MarkdownBlock::Kind quote(const QString& text) {
    return MarkdownBlock::Blockquote{text};
}
MarkdownBlock::Kind rule() {
    return MarkdownBlock::HorizontalRule{};
}

} // namespace

class MarkdownBlockParserTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void parse_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<Kinds>("expected");
        // The typed parameters let a row give its blocks as a braced list; plain {} then means
        // that no block is expected.
        const auto row = [](const char* name, const QString& text, const Kinds& expected) {
            QTest::newRow(name) << text << expected;
        };

        // Paragraphs and blank lines.
        row("empty text", u""_s, {});
        row("blank lines only", u"\n  \n\t\n"_s, {});
        row("lines join with one space", u"a\nb"_s, {paragraph(u"a b"_s)});
        row("blank line splits paragraphs", u"a\n\nb"_s, {paragraph(u"a"_s), paragraph(u"b"_s)});
        row("lines are trimmed, no hard break", u"  a  \n\tb  "_s, {paragraph(u"a b"_s)});
        row("final line feed adds nothing", u"a\n"_s, {paragraph(u"a"_s)});
        // Indentation alone never starts a code block here: the second line is trimmed and joined
        // to the first with one space.
        row("four-space indent is no code", u"p\n    let x = 1"_s, {paragraph(u"p let x = 1"_s)});
        row("unicode space separators trim", u"\u00a0\u2003word\u3000"_s, {paragraph(u"word"_s)});
        // The carriage return before each line feed must be gone from headings, cells, language
        // and code alike. One that has no line feed after it is ordinary text, as the next row
        // shows.
        row("crlf line ends", u"# T\r\n|a|b|\r\n|-|-|\r\n|1|2|\r\n```py\r\nx\r\n```\r\nend"_s,
            {heading(u"T"_s, 1), table({u"a"_s, u"b"_s}, {{u"1"_s, u"2"_s}}), code(u"x"_s, u"py"_s),
             paragraph(u"end"_s)});
        row("lone carriage return stays", u"a\rb"_s, {paragraph(u"a\rb"_s)});

        // Fenced code.
        row("fence with language keeps indentation", u"```diff\n  a = 1\n```"_s,
            {code(u"  a = 1"_s, u"diff"_s)});
        // The language is whatever follows the fence, taken as it stands, so the space before
        // "diff" belongs to it.
        row("language keeps its leading space", u"``` diff\nx\n```"_s, {code(u"x"_s, u" diff"_s)});
        row("trailing spaces in code stay", u"```\na  \n\tb\n```"_s, {code(u"a  \n\tb"_s)});
        row("bare fence as last line", u"text\n```"_s, {paragraph(u"text"_s), code(u""_s)});
        row("empty fenced block", u"```\n```"_s, {code(u""_s)});
        // Without a closing fence the code takes the rest of the text, blank lines and the final
        // line feed included. With one, as in the rows above, the line feed before the fence is
        // not part of the code.
        row("unclosed fence runs to the end", u"```\na\n\nb\n"_s, {code(u"a\n\nb\n"_s)});
        row("indented fence closes", u"```\na\n   ```\nb"_s, {code(u"a"_s), paragraph(u"b"_s)});
        row("fence with a word does not close", u"```\na\n```python\nb"_s,
            {code(u"a\n```python\nb"_s)});
        row("markdown inside code stays", u"```\n# no\n- no\n| a |\n|---|\n```"_s,
            {code(u"# no\n- no\n| a |\n|---|"_s)});
        row("fence ends a paragraph", u"p\n```\nc\n```\nq"_s,
            {paragraph(u"p"_s), code(u"c"_s), paragraph(u"q"_s)});
        row("four backticks", u"````\nx\n````"_s, {code(u"x"_s)});
        row("four backticks hold a fence of three", u"````markdown\n```js\nx\n```\n````\nafter"_s,
            {code(u"```js\nx\n```"_s, u"markdown"_s), paragraph(u"after"_s)});
        // A closing run must be at least as long as the opening one: three backticks can't end a
        // block opened with four, while five end one opened with three in the next row.
        row("shorter run does not close", u"````\na\n```\nb\n````"_s, {code(u"a\n```\nb"_s)});
        row("longer run closes", u"```\na\n`````\nb"_s, {code(u"a"_s), paragraph(u"b"_s)});
        row("closing run with spaces after", u"```\na\n```  \nb"_s,
            {code(u"a"_s), paragraph(u"b"_s)});
        row("backtick run holding a backtick is inline code",
            u"```npm install``` then run it\nand more"_s,
            {paragraph(u"```npm install``` then run it and more"_s)});
        // The backtick after "js" keeps the first line from being a fence, so it joins "x" as a
        // paragraph. The last line then opens a block rather than closing one, and that block is
        // empty.
        row("language holding a backtick", u"```js`\nx\n```"_s,
            {paragraph(u"```js` x"_s), code(u""_s)});
        row("tilde fence", u"~~~\n```\nx\n~~~\nb"_s, {code(u"```\nx"_s), paragraph(u"b"_s)});
        row("tilde language may hold backticks", u"~~~ a`b\nx\n~~~"_s, {code(u"x"_s, u" a`b"_s)});
        row("backticks do not close tildes", u"~~~\nx\n```\n"_s, {code(u"x\n```\n"_s)});
        row("two tildes are text", u"~~gone~~"_s, {paragraph(u"~~gone~~"_s)});

        // Rules.
        row("rules", u"---\n***\n___\n- - -\n* * *\n-----"_s,
            {rule(), rule(), rule(), rule(), rule(), rule()});
        row("two dashes", u"--"_s, {paragraph(u"--"_s)});
        row("mixed rule characters", u"-*-"_s, {paragraph(u"-*-"_s)});
        // A rule needs three marks and this has two, so the first dash is an item marker and the
        // second its text.
        row("dash space dash is an item", u"- -"_s, {bullet(u"-"_s)});
        row("rule with a bar", u"--- |"_s, {paragraph(u"--- |"_s)});
        // Only spaces may stand between the marks. An item marker needs a space after it too, so
        // the line is left as a paragraph.
        row("tabs between rule characters", u"-\t-\t-"_s, {paragraph(u"-\t-\t-"_s)});
        row("no underlined headings", u"Title\n---"_s, {paragraph(u"Title"_s), rule()});
        row("indented rule", u"   ***"_s, {rule()});

        // Tables.
        row("table then paragraph", u"| a | b |\n|---|:-:|\n| 1 | 2 |\nx"_s,
            {table({u"a"_s, u"b"_s}, {{u"1"_s, u"2"_s}}), paragraph(u"x"_s)});
        // Without a bar the second line is no separator. It reads as a rule, and the would-be
        // header falls back to a paragraph.
        row("separator needs a bar", u"a | b\n---"_s, {paragraph(u"a | b"_s), rule()});
        row("separator needs a dash", u"|a|\n|:|"_s, {paragraph(u"|a| |:|"_s)});
        row("separator takes no tab", u"|a|\n|-\t|"_s, {paragraph(u"|a| |-\t|"_s)});
        row("table line as last line", u"| a | b |"_s, {paragraph(u"| a | b |"_s)});
        row("empty cell kept", u"| a || b |\n|---|---|"_s, {table({u"a"_s, u""_s, u"b"_s})});
        row("cells without outer bars", u"a|b\n-|-\n1|2"_s,
            {table({u"a"_s, u"b"_s}, {{u"1"_s, u"2"_s}})});
        // Rows are neither padded nor cut to the two headers, so whoever reads them can't take the
        // header count as the length of a row.
        row("rows of any length", u"|a|b|\n|-|-|\n|1|\n|1|2|3|"_s,
            {table({u"a"_s, u"b"_s}, {{u"1"_s}, {u"1"_s, u"2"_s, u"3"_s}})});
        // Cells are split before any inline markup is read, so a bar inside backticks divides them
        // all the same.
        row("bar in code splits", u"|`a|b`|\n|-|"_s, {table({u"`a"_s, u"b`"_s})});
        row("blank line ends a table", u"|a|\n|-|\n|1|\n\n|2|"_s,
            {table({u"a"_s}, {{u"1"_s}}), paragraph(u"|2|"_s)});
        row("table ends a paragraph", u"p\n|a|\n|-|"_s, {paragraph(u"p"_s), table({u"a"_s})});
        // A line with a bar and a separator below it is a table header before it is a quote or a
        // heading, and its marker stays in the first cell. A fence comes before both: two rows on,
        // "|" is the language.
        row("table before quote", u"> a | b\n|-|-|"_s, {table({u"> a"_s, u"b"_s})});
        row("table before heading", u"# a | b\n|-|-|"_s, {table({u"# a"_s, u"b"_s})});
        row("fence before table", u"```|\n|-|"_s, {code(u"|-|"_s, u"|"_s)});

        // Block quotes.
        row("quote lines join", u"> one\n>two\n> > three"_s, {quote(u"one two > three"_s)});
        row("blank line splits quotes", u"> a\n\n> b"_s, {quote(u"a"_s), quote(u"b"_s)});
        // The empty line adds an empty text, and joining "a", "" and "b" with single spaces leaves
        // two between the letters. In the same way three empty lines make two spaces in the next
        // row.
        row("empty quote line joins", u"> a\n>\n> b"_s, {quote(u"a  b"_s)});
        row("empty quote lines join", u">\n>\n>"_s, {quote(u"  "_s)});
        // A line without a marker ends the quote, unlike an item, which takes the plain lines that
        // follow it.
        row("quote is not lazy", u"> a\nb"_s, {quote(u"a"_s), paragraph(u"b"_s)});
        row("quote ends a paragraph", u"p\n  > q"_s, {paragraph(u"p"_s), quote(u"q"_s)});
        row("only spaces after marker go", u">\ta"_s, {quote(u"\ta"_s)});

        // Headings.
        row("heading", u"# Title"_s, {heading(u"Title"_s, 1)});
        row("closing hashes", u"###   Title ###"_s, {heading(u"Title"_s, 3)});
        row("level six", u"###### Six"_s, {heading(u"Six"_s, 6)});
        row("no space after hashes", u"######x"_s, {paragraph(u"######x"_s)});
        row("seven hashes", u"####### Title"_s, {paragraph(u"####### Title"_s)});
        row("empty heading text", u"# #"_s, {paragraph(u"# #"_s)});
        row("hash alone", u"#"_s, {paragraph(u"#"_s)});
        // Closing hashes are dropped only when whitespace stands before them. The hash of "C#"
        // touches its word and stays; in "F#\t##  " further down the tab cuts off the last two.
        row("the last word keeps its hash", u"# Learning C#"_s, {heading(u"Learning C#"_s, 1)});
        row("the first word keeps its hash", u"## #hashtag"_s, {heading(u"#hashtag"_s, 2)});
        row("hashes after a word stay", u"# Title#"_s, {heading(u"Title#"_s, 1)});
        row("closing hashes after a tab", u"# F#\t##  "_s, {heading(u"F#"_s, 1)});
        // Once the closing hashes are gone no text is left, and a heading without text is kept as
        // a paragraph with its hashes.
        row("closing hashes only", u"# ###"_s, {paragraph(u"# ###"_s)});
        row("indented heading", u"  # Title"_s, {heading(u"Title"_s, 1)});
        row("tab after hashes", u"#\tTitle"_s, {paragraph(u"#\tTitle"_s)});
        row("heading ends a paragraph", u"p\n## H\nq"_s,
            {paragraph(u"p"_s), heading(u"H"_s, 2), paragraph(u"q"_s)});

        // Unordered items.
        row("three markers", u"- item\n* item\n+ item"_s,
            {bullet(u"item"_s), bullet(u"item"_s), bullet(u"item"_s)});
        // Two spaces make one level, rounded down: 2 and 3 spaces give depth 1, and 4 give depth
        // 2.
        row("depth from spaces", u"  - a\n   - b\n    - c"_s,
            {bullet(u"a"_s, 1), bullet(u"b"_s, 1), bullet(u"c"_s, 2)});
        row("no space after marker", u"-item"_s, {paragraph(u"-item"_s)});
        row("marker alone", u"-"_s, {paragraph(u"-"_s)});
        row("marker and space", u"- "_s, {bullet(u""_s)});
        // The marker takes just one space. Of the three after the dash two remain, and the ones at
        // the end stay as well.
        row("text keeps extra spaces", u"-   item  "_s, {bullet(u"  item  "_s)});
        // A tab doesn't count as indentation of an item, so the line is no item at all; trimmed,
        // it continues the paragraph above.
        row("tab indent joins paragraph", u"a\n\t- item"_s, {paragraph(u"a - item"_s)});
        row("strong text is no item", u"**bold** text"_s, {paragraph(u"**bold** text"_s)});
        row("no task lists", u"- [ ] task"_s, {bullet(u"[ ] task"_s)});
        row("item ends a paragraph", u"p\n- a\n\nq"_s,
            {paragraph(u"p"_s), bullet(u"a"_s), paragraph(u"q"_s)});
        row("wrapped item stays one", u"- a long item that the\n  agent wrapped\n- next"_s,
            {bullet(u"a long item that the agent wrapped"_s), bullet(u"next"_s)});
        // A following plain line joins the item whether it is indented or not, trimmed and with
        // one space between. Only a blank line or the start of another block ends the item.
        row("lazy continuation joins", u"- a\nb\n  c"_s, {bullet(u"a b c"_s)});
        row("blank line ends an item", u"- a\n\n  b"_s, {bullet(u"a"_s), paragraph(u"b"_s)});
        row("nested item after a wrap", u"- a\n  b\n  - c\n    d"_s,
            {bullet(u"a b"_s), bullet(u"c d"_s, 1)});
        // An item without text doesn't take the next line, which starts a paragraph of its own.
        row("empty item takes no line", u"- \nb"_s, {bullet(u""_s), paragraph(u"b"_s)});
        row("heading ends an item", u"- a\n# h"_s, {bullet(u"a"_s), heading(u"h"_s, 1)});
        // Blocks don't nest: the fence ends the item and stands beside it, and the code keeps the
        // indentation it had in the text.
        row("fence ends an item", u"- a\n  ```\n  x\n  ```"_s, {bullet(u"a"_s), code(u"  x"_s)});
        row("continuation with a bar", u"- a\nb | c"_s, {bullet(u"a b | c"_s)});

        // Ordered items.
        row("ordered items", u"1. one\n10. ten\n  2. two"_s,
            {bullet(u"one"_s, 0, u"1."_s), bullet(u"ten"_s, 0, u"10."_s),
             bullet(u"two"_s, 1, u"2."_s)});
        // The marker is stored with a full stop even where the text has a parenthesis, so "12)"
        // comes out as "12.".
        row("parenthesis", u"1) one\n2) two\n12) twelve"_s,
            {bullet(u"one"_s, 0, u"1."_s), bullet(u"two"_s, 0, u"2."_s),
             bullet(u"twelve"_s, 0, u"12."_s)});
        row("wrapped ordered item", u"1. first\n   goes on\n2. second"_s,
            {bullet(u"first goes on"_s, 0, u"1."_s), bullet(u"second"_s, 0, u"2."_s)});
        row("number and parenthesis in prose", u"see 1) above"_s, {paragraph(u"see 1) above"_s)});
        row("decimal number", u"1.5 apples"_s, {paragraph(u"1.5 apples"_s)});
        row("number alone", u"1."_s, {paragraph(u"1."_s)});
        row("year", u"2024. was a year"_s, {bullet(u"was a year"_s, 0, u"2024."_s)});
        // Numbers are kept as written, with repeats and gaps, since nothing counts the items.
        row("not renumbered", u"1. a\n1. b"_s,
            {bullet(u"a"_s, 0, u"1."_s), bullet(u"b"_s, 0, u"1."_s)});
        row("empty item text", u"3. "_s, {bullet(u""_s, 0, u"3."_s)});
        // Numerals beyond 0 to 9 count as well and go into the marker unchanged. The last one lies
        // outside the basic plane and takes two UTF-16 units, so looking at one QChar at a time
        // would miss it.
        row("other numerals", u"٣. three\n½. half\n𝟙. one"_s,
            {bullet(u"three"_s, 0, u"٣."_s), bullet(u"half"_s, 0, u"½."_s),
             bullet(u"one"_s, 0, u"𝟙."_s)});
    }
    void parse() {
        QFETCH(QString, text);
        QFETCH(Kinds, expected);
        const Kinds kinds = kindsOf(Orv::parseMarkdownBlocks(text));
        // The readable form goes first, so a failure names the line that differs; the comparison
        // after it checks the values themselves.
        QCOMPARE(describe(kinds), describe(expected));
        QVERIFY(kinds == expected);
    }

    void parse_idsAreFreshAndDistinct() {
        // Six blocks: heading, paragraph, two equal items and two rules. The equal pairs matter,
        // because ids derived from the content would come out the same for them.
        const QString text = u"# a\n\npara\n- b\n- b\n---\n---"_s;
        const QList<MarkdownBlock> first = Orv::parseMarkdownBlocks(text);
        const QList<MarkdownBlock> second = Orv::parseMarkdownBlocks(text);
        QCOMPARE(first.size(), 6);
        QVERIFY(kindsOf(first) == kindsOf(second));
        QSet<QUuid> ids;
        for (const MarkdownBlock& block : first + second) {
            QCOMPARE(block.id.version(), QUuid::Random);
            QCOMPARE(block.id.variant(), QUuid::DCE);
            ids.insert(block.id);
        }
        // A set drops duplicates, so 12 ids remain only if no two of the 6 + 6 blocks share one,
        // within a parse or across both.
        QCOMPARE(ids.size(), first.size() + second.size());
    }

    // Texts as a reply streams them: every kind of block, lines a later
    // character turns into something else, "\r\n" ends and characters
    // outside the basic plane.
    void stream_data() {
        QTest::addColumn<QString>("text");
        // Blocks follow each other with and without blank lines between, so the stream also meets
        // those that end only because another one begins.
        QTest::newRow("every kind")
            << u"# Title\n\nSome *text* here\nmore text | with a bar\n\n- one\n- two | bar\n"
               u"  - nested\n1. first\n12. second\n\n```cpp\nint a;\n\nint b;\n```\n> quote\n"
               u"> more\n\n| h1 | h2 |\n|---|:-:|\n| a | b |\nafter\n---\n***\ntrailing"_s;
        // Read one unit at a time, an emoji or a numeral such as 𝟙 is at one point only half
        // there, and a line may turn into an item when the second half arrives.
        QTest::newRow("surrogate pairs and wide characters")
            << u"Ünïcödé 😀 text\n\n- 𝟙 item 😀\n２. wide\n𝟙. one\n\n```\n😀😀\n```\n# 見出し 😀\n本文"_s;
        QTest::newRow("crlf") << u"# a\r\n\r\n- b\r\n```\r\ncode\r\n```\r\ntext\r\n"_s;
        QTest::newRow("a fence never closed")
            << u"intro\n```py\nx = 1\n\n# not a heading\n- not an item\n\ny = 2\n"_s;
        // The first line is a paragraph until the separator below it is far enough along, so a
        // line that is complete can still change its kind. The stream must not settle it too
        // early.
        QTest::newRow("a paragraph line becomes a table header")
            << u"a | b\n|---|---|\n| 1 | 2 |\nno bar\n\nend"_s;
        QTest::newRow("items and headings that hold a bar")
            << u"# h | x\n|---|\nrow | r\n- a | b\n|-|\n- c\n"_s;
        QTest::newRow("rules and near rules") << u"---\n- - -\n___x\n* * *\n--\n-"_s;
        QTest::newRow("quotes end at a line without a marker") << u"> a\n> b\nc\n\n> d\n\n>"_s;
        QTest::newRow("blank lines of spaces") << u"para\n   \n\t\n- item\n \nend"_s;
        // At "- " the second line is an empty item below a paragraph; once its bar and dashes are
        // there, both lines together are the head of a table.
        QTest::newRow("an item line grows into a table's separator")
            << u"a | b\n- | -\n- c\n|x|\n- | -\nend\n"_s;
        QTest::newRow("wrapped items and long fences")
            << u"- a long\n  wrapped item\n- b\nlazy\n- - -\n1) c\n\n````md\n```\nx\n```\n"
               u"````\n~~~\ny\n~~~\n# C# ##\n- d | e\n|-|-|\n"_s;
    }

    // Read one more character at a time, the stream gives what a whole
    // parse of the text so far gives, at every length: splits inside a
    // fence, an item, a table and a surrogate pair included.
    void stream() {
        QFETCH(QString, text);
        Orv::MarkdownBlockStream stream;
        QList<MarkdownBlock> previous;
        // Starts at the empty text and includes the full length, so both ends are compared too.
        // first() may cut a surrogate pair in half; the stream and the whole parse then get the
        // same broken text.
        for (qsizetype length = 0; length <= text.size(); ++length) {
            const QString part = text.first(length);
            const QList<MarkdownBlock>& blocks = stream.read(part);
            const Kinds expected = kindsOf(Orv::parseMarkdownBlocks(part));
            QCOMPARE(describe(kindsOf(blocks)), describe(expected));
            QVERIFY(kindsOf(blocks) == expected);
            // keptCount() tells how many leading blocks were carried over from the last read, so
            // it can't exceed the number there was. Equal ids below show that they are the same
            // blocks and not new ones with the same content.
            QVERIFY(stream.keptCount() <= previous.size());
            for (qsizetype i = 0; i < stream.keptCount(); ++i)
                QCOMPARE(blocks.at(i).id, previous.at(i).id);
            // Kept for the next round, which needs the ids of this read after the stream has moved
            // on.
            previous = blocks;
        }
        // The whole text's leading blocks were kept, not parsed again.
        if (previous.size() > 2)
            QVERIFY(stream.keptCount() > 0);
    }

    // Reads in larger pieces: several lines at once, a text that is not the
    // last one extended, a shorter text, and the same text again.
    void streamReadsAnyText_data() {
        QTest::addColumn<QStringList>("reads");
        QTest::newRow("whole lines at a time")
            << QStringList{u"# a\n\npara"_s, u"# a\n\npara\n- b\n```\n"_s,
                           u"# a\n\npara\n- b\n```\ncode\n```\n| x |\n|--|\n"_s};
        // The second text is longer but differs at its third character, so length alone must not
        // pass for a continuation of the first.
        QTest::newRow("an earlier line changes")
            << QStringList{u"# a\n\n- b\n- c\n"_s, u"# A\n\n- b\n- c\n- d"_s};
        QTest::newRow("a later reply starts over")
            << QStringList{u"- one\n- two\n\nmore"_s, u"- x"_s, u"- x\n- y\n"_s};
        QTest::newRow("the same text twice") << QStringList{u"# a\n- b\n"_s, u"# a\n- b\n"_s};
        QTest::newRow("emptied") << QStringList{u"# a\n\n- b\n"_s, QString()};
    }
    void streamReadsAnyText() {
        QFETCH(QStringList, reads);
        // One stream serves all the texts of a row, so anything left over from an earlier read
        // would show as a difference from the fresh parse.
        Orv::MarkdownBlockStream stream;
        for (const QString& text : reads) {
            const Kinds expected = kindsOf(Orv::parseMarkdownBlocks(text));
            QCOMPARE(describe(kindsOf(stream.read(text))), describe(expected));
        }
    }

    // Blocks before a finished line keep their ids; a text that changes
    // before them keeps none.
    void streamKeepsFinishedBlocks() {
        Orv::MarkdownBlockStream stream;
        // Heading, paragraph and two items. The last line has no line feed yet, so the item in it
        // may still grow.
        const QList<MarkdownBlock> first = stream.read(u"# a\n\npara\n- b\n- c"_s);
        QCOMPARE(first.size(), 4);
        const QList<MarkdownBlock> second = stream.read(u"# a\n\npara\n- b\n- c and d"_s);
        // Only the growing item is parsed again: the three blocks before it keep their ids, and it
        // gets a new one although it stands at the same index.
        QCOMPARE(stream.keptCount(), 3);
        for (qsizetype i = 0; i < 3; ++i)
            QCOMPARE(second.at(i).id, first.at(i).id);
        QVERIFY(second.at(3).id != first.at(3).id);
        // The very first line differs now. Nothing is kept, not even the paragraph and the items
        // whose text is the same as before.
        stream.read(u"# b\n\npara\n- b\n- c and d"_s);
        QCOMPARE(stream.keptCount(), 0);
    }
};

ORV_TEST_MAIN(MarkdownBlockParserTest)
#include "tst_MarkdownBlockParser.moc"
