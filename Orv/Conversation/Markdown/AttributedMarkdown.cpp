// SPDX-License-Identifier: GPL-3.0-or-later
#include "Conversation/Markdown/AttributedMarkdown.h"

#include "Conversation/Markdown/InlineMarkdown.h"
#include "Conversation/Markdown/MarkdownBlockParser.h"
#include "Conversation/Markdown/MarkdownFonts.h"

#include <QFontInfo>
#include <QTextCursor>
#include <QTextDocument>

#include <variant>

namespace Orv {

namespace {

// Turns markdown into formatted text in a `QTextDocument`. `attributedMarkdown` parses the text
// into blocks and passes one cursor through them; `attributedBlock` picks a base format by the
// block's kind and sends prose through `inlineMarkdown` to `insertInlineText`, which lays the run
// styles over that base. Code, table cells and list markers skip the inline step, so an asterisk
// in them stays an asterisk.
QTextCharFormat fontFormat(const QFont& font) {
    QTextCharFormat format;
    format.setFont(font, QTextCharFormat::FontPropertiesAll);
    return format;
}

QTextCharFormat coloured(QTextCharFormat format, const QColor& color) {
    format.setForeground(color);
    return format;
}

// A rule drawn as text: ten box-drawing horizontals.
constexpr QStringView ruleText = u"──────────";
constexpr QStringView cellJoiner = u"  |  ";

void insertRow(QTextCursor& cursor, const QStringList& cells, const QTextCharFormat& format) {
    // The joiner goes only between cells: "a" and "b" give "a  |  b". Cells are not padded, so
    // columns line up only where their texts are equally wide.
    for (qsizetype index = 0; index < cells.size(); ++index) {
        if (index > 0)
            cursor.insertText(cellJoiner.toString(), format);
        cursor.insertText(cells[index], format);
    }
}

} // namespace

void insertInlineText(QTextCursor& cursor, const AttributedText& text, const QTextCharFormat& base,
                      const QColor& link) {
    using Style = AttributedText::Style;
    for (const AttributedText::Run& run : text.runs) {
        // Each run starts from a fresh copy of `base`, so bold or a link does not carry over into
        // the next run.
        QTextCharFormat format = base;
        if (run.styles & Style::Strong)
            format.setFontWeight(QFont::Bold);
        if (run.styles & Style::Emphasis)
            format.setFontItalic(true);
        if (run.styles & Style::Strikethrough)
            format.setFontStrikeOut(true);
        if (run.styles & Style::Code) {
            // The family the system's fixed font resolves to: an alias such
            // as "monospace" is not resolved again for a character format.
            static const QString family = QFontInfo(MarkdownFonts::monospaced(12)).family();
            // Only the family changes, so code in a heading keeps the heading's size; the 12 above
            // serves the lookup alone.
            format.setFontFamilies({family});
            format.setFontFixedPitch(true);
            format.setFontStyleHint(QFont::Monospace);
        }
        if (!run.link.isEmpty()) {
            format.setAnchor(true);
            format.setAnchorHref(run.link);
            format.setFontUnderline(true);
            // Set last, so a link inside a quote shows the link colour instead of the quote's
            // secondary colour.
            format.setForeground(link);
        }
        cursor.insertText(text.text.sliced(run.start, run.length), format);
    }
}

void attributedBlock(const MarkdownBlock& block, QTextCursor& cursor,
                     const MarkdownColors& colors) {
    const QTextCharFormat body = fontFormat(MarkdownFonts::system(13));
    std::visit(
        [&](const auto& kind) {
            using Kind = std::decay_t<decltype(kind)>;
            if constexpr (std::is_same_v<Kind, MarkdownBlock::Paragraph>) {
                insertInlineText(cursor, inlineMarkdown(kind.text), body, colors.link);
            } else if constexpr (std::is_same_v<Kind, MarkdownBlock::Heading>) {
                insertInlineText(cursor, inlineMarkdown(kind.text),
                                 fontFormat(MarkdownFonts::headingFont(kind.level)), colors.link);
            } else if constexpr (std::is_same_v<Kind, MarkdownBlock::Bullet>) {
                // A depth of 2 with the marker "-" gives eight spaces, then "- ".
                cursor.insertText(QString(4 * kind.depth, u' ') + kind.marker + u' ', body);
                insertInlineText(cursor, inlineMarkdown(kind.text), body, colors.link);
            } else if constexpr (std::is_same_v<Kind, MarkdownBlock::CodeBlock>) {
                cursor.insertText(kind.code, fontFormat(MarkdownFonts::monospaced(11.5)));
            } else if constexpr (std::is_same_v<Kind, MarkdownBlock::Table>) {
                const QTextCharFormat cell = fontFormat(MarkdownFonts::monospaced(12));
                insertRow(cursor, kind.headers, cell);
                for (const QStringList& row : kind.rows) {
                    // The line feed comes before each row, not after it, so a table ends without
                    // one and the gap to the next block stays at two.
                    cursor.insertText(QStringLiteral("\n"), cell);
                    insertRow(cursor, row, cell);
                }
            } else if constexpr (std::is_same_v<Kind, MarkdownBlock::Blockquote>) {
                insertInlineText(cursor, inlineMarkdown(kind.text),
                                 coloured(body, colors.secondary), colors.link);
            } else {
                // A block kind added without a branch here stops the build instead of being drawn
                // as a rule.
                static_assert(std::is_same_v<Kind, MarkdownBlock::HorizontalRule>);
                cursor.insertText(ruleText.toString(), coloured(body, colors.secondary));
            }
        },
        block.kind);
}

void attributedMarkdown(QStringView text, QTextDocument& document, const MarkdownColors& colors) {
    document.clear();
    QTextCursor cursor(&document);
    // Groups the insertions into one edit, so the document is not updated for each run; it must be
    // matched by `endEditBlock`.
    cursor.beginEditBlock();
    bool first = true;
    for (const MarkdownBlock& block : parseMarkdownBlocks(text)) {
        // Three blocks get two separators, with none at either end. The default format keeps a
        // heading's font or a link's anchor out of the gap.
        if (!first)
            cursor.insertText(QStringLiteral("\n\n"), QTextCharFormat());
        first = false;
        attributedBlock(block, cursor, colors);
    }
    cursor.endEditBlock();
}

} // namespace Orv
