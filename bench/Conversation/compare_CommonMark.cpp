// SPDX-License-Identifier: GPL-3.0-or-later
// Runs the examples of chosen sections of the CommonMark specification
// through Orv's block parser and through md4c, and reports per section how
// many give the same flat blocks, then each example that differs with both
// readings. The specification is not part of Orv (its licence differs): pass
// the path of its spec.txt.
//
//     compare_CommonMark spec.txt ["Fenced code blocks" "ATX headings" …]
//
// Both readings become the flat list the dialect has: md4c's nested blocks
// are flattened the way Orv draws them (an item is its first paragraph's
// text and a depth; a quote is the texts inside it joined), inline markup is
// read away on both sides (Orv's block texts through inlineMarkdown()), and
// runs of white space count as one space outside code. Ordered items compare
// by kind, not number.

#include "Conversation/Markdown/InlineMarkdown.h"
#include "Conversation/Markdown/MarkdownBlockParser.h"

#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>
#include <QTextStream>

#include <cstdio>
#include <md4c.h>
#include <variant>

using namespace Qt::StringLiterals;

namespace {

// One example of the specification. The markdown ends with a newline unless the example has no
// lines.
struct Example {
    int number = 0;
    QString section;
    QString markdown;
};

// The examples of `sections` in the order of the text: the lines between an
// "```` example" fence and the "." line, with "→" standing for a tab.
QList<Example> examplesOf(const QString& spec, const QStringList& sections) {
    QList<Example> examples;
    QString section;
    int number = 0;
    const QStringList lines = spec.split(u'\n');
    for (qsizetype at = 0; at < lines.size(); ++at) {
        const QString& line = lines.at(at);
        // Only titles outside examples get here, because the loops below step over each example's
        // body. A "# foo" inside an example therefore does not change the section. Deeper titles
        // such as "### " match neither prefix.
        if (line.startsWith(u"## "_s) || line.startsWith(u"# "_s))
            section = line.sliced(line.indexOf(u' ') + 1).trimmed();
        if (!line.startsWith(u"````````````````````````````````"_s) ||
            !line.endsWith(u" example"_s))
            continue;
        // Counted before the section filter, so the number is the example's place in the whole
        // specification whichever sections are chosen.
        ++number;
        QStringList markdown;
        // Starts past the opening fence and stops on the "." line. The next loop skips the
        // expected HTML and stops on the closing fence, which the outer ++at then passes. Both
        // test the bound, so an example cut short ends with the text.
        for (++at; at < lines.size() && lines.at(at) != u"."_s; ++at)
            markdown << lines.at(at);
        while (at < lines.size() && !lines.at(at).startsWith(u"````````````````"_s))
            ++at;
        if (sections.contains(section)) {
            // join() puts newlines only between lines, so the last one is added separately. An
            // example of one empty line becomes "\n", while one with no lines stays empty.
            QString text = markdown.join(u'\n');
            if (!markdown.isEmpty())
                text += u'\n';
            examples.append({number, section, text.replace(u'→', u'\t')});
        }
    }
    return examples;
}

// Trims both ends as well as collapsing inner white space, so a line break and a space compare as
// equal.
QString simplified(const QString& text) {
    return text.simplified();
}

// The marks keep empty texts and outer spaces visible in the report: an empty code block shows as
// ‹›.
QString quoted(const QString& text) {
    return u'‹' + text + u'›';
}

QString plain(const QString& markup) {
    return simplified(Orv::inlineMarkdown(markup).text);
}

// Writes one string per block. main() compares these lists with those of Md4cReading by plain
// equality, so the wording and spacing of each kind must be the same in both places.
QStringList orvReading(const QString& markdown) {
    QStringList blocks;
    for (const Orv::MarkdownBlock& block : Orv::parseMarkdownBlocks(markdown)) {
        using B = Orv::MarkdownBlock;
        // The last branch takes whatever kind is not named before it, so a kind newly added to the
        // variant would be listed as "rule" until it gets a branch here.
        std::visit(
            [&](const auto& kind) {
                using K = std::decay_t<decltype(kind)>;
                if constexpr (std::is_same_v<K, B::Paragraph>) {
                    blocks << u"paragraph "_s + quoted(plain(kind.text));
                } else if constexpr (std::is_same_v<K, B::Heading>) {
                    blocks << u"heading %1 "_s.arg(kind.level) + quoted(plain(kind.text));
                } else if constexpr (std::is_same_v<K, B::Bullet>) {
                    // Any marker other than "•" counts as ordered, so a numbered item at the top
                    // level reads "item # depth 0 ‹text›".
                    blocks << u"item %1 depth %2 "_s.arg(kind.marker == u"•"_s ? u"-"_s : u"#"_s)
                                      .arg(kind.depth) +
                                  quoted(plain(kind.text));
                } else if constexpr (std::is_same_v<K, B::CodeBlock>) {
                    // A block without a language gives an empty string, as md4c's empty info
                    // string does. The code itself keeps its white space.
                    blocks << u"code "_s + quoted(kind.language.value_or(QString()).trimmed()) +
                                  u' ' + quoted(kind.code);
                } else if constexpr (std::is_same_v<K, B::Table>) {
                    // md4c runs without its table extension below and never yields this kind, so
                    // an example that Orv reads as a table always counts as differing.
                    blocks << u"table "_s + quoted(kind.headers.join(u" | "_s));
                } else if constexpr (std::is_same_v<K, B::Blockquote>) {
                    blocks << u"quote "_s + quoted(plain(kind.text));
                } else {
                    blocks << u"rule"_s;
                }
            },
            block.kind);
    }
    return blocks;
}

// md4c's reading, flattened as the dialect draws blocks.
class Md4cReading {
public:
    // Nothing is reset between calls and m_blocks only grows, so each example needs an object of
    // its own. The callbacks get the object back through the user pointer, `this`.
    QStringList read(const QString& markdown) {
        const QByteArray utf8 = markdown.toUtf8();
        MD_PARSER parser{};
        parser.flags = 0; // CommonMark as the specification writes it.
        parser.enter_block = [](MD_BLOCKTYPE type, void* detail, void* self) {
            static_cast<Md4cReading*>(self)->enter(type, detail);
            return 0;
        };
        parser.leave_block = [](MD_BLOCKTYPE type, void*, void* self) {
            static_cast<Md4cReading*>(self)->leave(type);
            return 0;
        };
        // Spans are ignored while their text still arrives through the text callback. That drops
        // the markup and keeps the words, as plain() does for Orv.
        parser.enter_span = [](MD_SPANTYPE, void*, void*) { return 0; };
        parser.leave_span = [](MD_SPANTYPE, void*, void*) { return 0; };
        parser.text = [](MD_TEXTTYPE type, const MD_CHAR* text, MD_SIZE size, void* self) {
            static_cast<Md4cReading*>(self)->text(type, QString::fromUtf8(text, size));
            return 0;
        };
        md_parse(utf8.constData(), MD_SIZE(utf8.size()), &parser, this);
        return m_blocks;
    }

private:
    // A list item that is still open. Its text is held back until a block starts inside it or it
    // closes.
    struct Item {
        bool ordered = false;
        int depth = 0;
        QString text;
        bool ended = false; ///< Its text is complete: a block inside it came.
        bool emitted = false;
    };
    enum class Sink { None, Leaf, Item, Quote };

    // Both endItemText() and the item's end call this, and the flag makes sure that the item is
    // written once. For "- a" with "- b" nested in it, the inner list writes "item - depth 0 ‹a›"
    // first, then b follows at depth 1, and the end of the outer item adds nothing.
    void emitItem(Item& item) {
        if (item.emitted)
            return;
        item.emitted = true;
        m_blocks << u"item %1 depth %2 "_s.arg(item.ordered ? u"#"_s : u"-"_s).arg(item.depth) +
                        quoted(simplified(item.text));
    }

    void enter(MD_BLOCKTYPE type, void* detail) {
        // Inside a quote the block structure is dropped and only text is gathered. Nested quotes
        // are counted so that leave() can tell which end is the outermost, and the space keeps the
        // texts of neighbouring blocks apart.
        if (m_quoteDepth > 0) {
            if (type == MD_BLOCK_QUOTE)
                ++m_quoteDepth;
            if (!m_quote.isEmpty())
                m_quote += u' ';
            return;
        }
        switch (type) {
        case MD_BLOCK_DOC:
            return;
        case MD_BLOCK_UL:
        case MD_BLOCK_OL:
            // The enclosing item has to be written before the items of the nested list, or the
            // children would come first in m_blocks.
            endItemText();
            m_lists.append(type == MD_BLOCK_OL);
            return;
        case MD_BLOCK_LI:
            // The enclosing list is already on the stack, so one open list means depth 0.
            m_items.append({m_lists.constLast(), int(m_lists.size()) - 1, {}, false, false});
            return;
        case MD_BLOCK_QUOTE:
            endItemText();
            m_quoteDepth = 1;
            m_quote.clear();
            return;
        // md4c reports paragraphs inside an item only when its list is loose. For "- a", an empty
        // line and an indented "b", the first paragraph fills the item and marks it ended. The
        // second finds it ended, writes "item - depth 0 ‹a›" and becomes "paragraph ‹b›" of its
        // own.
        case MD_BLOCK_P:
            // An item's first paragraph is the item's text.
            if (!m_items.isEmpty() && !m_items.constLast().ended &&
                m_items.constLast().text.isEmpty()) {
                m_items.last().ended = true;
                m_leafIsItem = true;
                return;
            }
            endItemText();
            m_leafIsItem = false;
            m_leaf = {u"paragraph"_s, {}, {}};
            return;
        case MD_BLOCK_H:
            endItemText();
            m_leafIsItem = false;
            m_leaf = {u"heading %1"_s.arg(static_cast<MD_BLOCK_H_DETAIL*>(detail)->level), {}, {}};
            return;
        case MD_BLOCK_CODE: {
            endItemText();
            m_leafIsItem = false;
            const auto* code = static_cast<MD_BLOCK_CODE_DETAIL*>(detail);
            // fence_char is 0 for an indented block. Its kind is one that orvReading() never
            // writes, so outside a quote such a block always makes the example differ.
            m_leaf = {code->fence_char ? u"code"_s : u"indented code"_s,
                      QString::fromUtf8(code->info.text, code->info.size).trimmed(),
                      {}};
            return;
        }
        case MD_BLOCK_HTML:
            endItemText();
            m_leafIsItem = false;
            m_leaf = {u"html"_s, {}, {}};
            return;
        case MD_BLOCK_HR:
            endItemText();
            // A rule has no text to wait for, so it is written at once and its end falls to the
            // default case of leave().
            m_blocks << u"rule"_s;
            return;
        default:
            endItemText();
            m_leafIsItem = false;
            m_leaf = {u"other"_s, {}, {}};
            return;
        }
    }

    void leave(MD_BLOCKTYPE type) {
        if (m_quoteDepth > 0) {
            // The && lowers the depth only for a quote's own end. The text is written when the
            // outermost quote closes.
            if (type == MD_BLOCK_QUOTE && --m_quoteDepth == 0)
                m_blocks << u"quote "_s + quoted(simplified(m_quote));
            return;
        }
        switch (type) {
        case MD_BLOCK_UL:
        case MD_BLOCK_OL:
            m_lists.removeLast();
            return;
        case MD_BLOCK_LI:
            // Writes an item that had no further block inside it; for the others this does
            // nothing. It must come before the item leaves the stack.
            emitItem(m_items.last());
            m_items.removeLast();
            return;
        case MD_BLOCK_P:
        case MD_BLOCK_H:
        case MD_BLOCK_CODE:
        case MD_BLOCK_HTML:
            // The text went into the item, which is written later, so there is no leaf to write
            // here.
            if (m_leafIsItem) {
                m_leafIsItem = false;
                return;
            }
            // The suffix matches both "code" and "indented code", whose white space has to
            // survive. Other kinds are simplified.
            if (m_leaf.kind.endsWith(u"code"_s)) {
                QString code = m_leaf.text;
                // md4c ends the last code line with a newline too. Just one is dropped, so "a\n\n"
                // keeps its empty line as "a\n".
                if (code.endsWith(u'\n'))
                    code.chop(1);
                m_blocks << m_leaf.kind + u' ' + quoted(m_leaf.info) + u' ' + quoted(code);
            } else {
                m_blocks << m_leaf.kind + u' ' + quoted(simplified(m_leaf.text));
            }
            // The kind has to be empty again, since text() takes an empty kind with an open item
            // to mean that the text belongs to the item.
            m_leaf = {};
            return;
        default:
            return;
        }
    }

    void text(MD_TEXTTYPE type, const QString& text) {
        const QString piece = type == MD_TEXT_SOFTBR || type == MD_TEXT_BR ? u" "_s
                              : type == MD_TEXT_NULLCHAR                   ? QString(QChar(0xfffd))
                                                                           : text;
        // The order of these tests matters: a quote takes everything inside it, then comes item
        // text, then the open leaf. A tight list has no paragraph events, so its text is
        // recognised by an open item and no open leaf.
        if (m_quoteDepth > 0)
            m_quote += piece;
        else if (m_leafIsItem || (m_leaf.kind.isEmpty() && !m_items.isEmpty()))
            m_items.last().text += piece;
        else
            m_leaf.text += piece;
    }

    // A block starts inside the innermost item: its text is complete.
    void endItemText() {
        // Only the innermost item needs this, because the outer ones were ended when the lists
        // inside them opened. Calling it again for the same item is harmless.
        if (!m_items.isEmpty()) {
            m_items.last().ended = true;
            emitItem(m_items.last());
        }
    }

    // The open block that is not an item's first paragraph; an empty kind means there is none.
    struct Leaf {
        QString kind;
        QString info;
        QString text;
    };

    QStringList m_blocks;
    QList<bool> m_lists; ///< Whether each open list is ordered.
    // The open items, innermost last. A nested item is pushed over its parent and removed when it
    // ends.
    QList<Item> m_items;
    Leaf m_leaf;
    bool m_leafIsItem = false;
    int m_quoteDepth = 0;
    QString m_quote;
};

QString shown(const QStringList& blocks) {
    return blocks.isEmpty() ? u"    (nothing)"_s : u"    "_s + blocks.join(u"\n    "_s);
}

} // namespace

// Returns 2 without arguments and 1 when the file cannot be read. Differing examples still give 0,
// so a script has to read the printed counts.
int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QStringList arguments = app.arguments().mid(1);
    if (arguments.isEmpty()) {
        std::fputs("usage: compare_CommonMark spec.txt [section …]\n", stderr);
        return 2;
    }
    QFile file(arguments.takeFirst());
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(file.fileName()));
        return 1;
    }
    if (arguments.isEmpty())
        arguments = QStringList{u"Fenced code blocks"_s, u"ATX headings"_s, u"List items"_s};
    // Section names must equal the titles in the text exactly. One that matches nothing is
    // reported as 0 agree, 0 differ.
    const QList<Example> examples = examplesOf(QString::fromUtf8(file.readAll()), arguments);

    QTextStream out(stdout);
    QHash<QString, std::pair<int, int>> counts;
    for (const Example& example : examples) {
        const QStringList orv = orvReading(example.markdown);
        const QStringList md4c = Md4cReading().read(example.markdown);
        // The first example of a section inserts a pair of zeros, and the two names refer to the
        // stored counts, so the increments below reach the hash.
        auto& [agree, differ] = counts[example.section];
        if (orv == md4c) {
            ++agree;
            continue;
        }
        ++differ;
        QString input = example.markdown;
        out << u"== example %1 (%2)\n"_s.arg(example.number).arg(example.section)
            << input.replace(u'\t', u'→').replace(u'\n', u"⏎\n"_s) << u"-- orv\n"_s << shown(orv)
            << u"\n-- md4c\n"_s << shown(md4c) << u"\n\n"_s;
    }
    // Goes through the arguments because a QHash keeps no order; the totals come out in the order
    // in which the sections were asked for.
    for (const QString& section : arguments) {
        const auto [agree, differ] = counts.value(section);
        out << section << u": "_s << agree << u" agree, "_s << differ << u" differ\n"_s;
    }
    return 0;
}
