// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <optional>
#include <variant>

namespace Orv {

/// One block of a parsed markdown text: a paragraph, heading, list item, fenced
/// code, table, block quote or rule. The dialect is flat, so a block never holds
/// other blocks. Plain value; any thread.
struct MarkdownBlock {
    /// One paragraph: its lines, each trimmed, joined with single spaces.
    struct Paragraph {
        QString text; ///< Still holds its inline markup.
        friend bool operator==(const Paragraph&, const Paragraph&) = default;
    };
    /// A heading of level 1 to 6.
    struct Heading {
        QString text;  ///< Without the hashes; still holds its inline markup.
        int level = 1; ///< The number of leading hashes, 1 to 6.
        friend bool operator==(const Heading&, const Heading&) = default;
    };
    /// One list item, ordered or not.
    struct Bullet {
        /// The item's text after the marker, with the lines that continue it
        /// trimmed and joined with single spaces; still holds its inline markup.
        QString text;
        /// "•" for an unordered item, the item's own number and "." otherwise
        /// (also after "1)").
        QString marker;
        int depth = 0; ///< Indentation level: leading spaces divided by two.
        friend bool operator==(const Bullet&, const Bullet&) = default;
    };
    /// A fenced code block.
    struct CodeBlock {
        QString code; ///< The lines between the fences exactly as written, joined with "\n".
        std::optional<QString> language; ///< What followed the opening fence, if anything.
        friend bool operator==(const CodeBlock&, const CodeBlock&) = default;
    };
    /// A table: a header row and body rows of trimmed cell texts.
    struct Table {
        QStringList headers;     ///< The header cells.
        QList<QStringList> rows; ///< Each body row's cells; may differ in length from `headers`.
        friend bool operator==(const Table&, const Table&) = default;
    };
    /// One block quote: the texts of its lines joined with single spaces.
    struct Blockquote {
        QString text; ///< Still holds its inline markup.
        friend bool operator==(const Blockquote&, const Blockquote&) = default;
    };
    /// A thematic break.
    struct HorizontalRule {
        friend bool operator==(const HorizontalRule&, const HorizontalRule&) = default;
    };

    /// What the block is, with its content; the alternatives in this order.
    using Kind =
        std::variant<Paragraph, Heading, Bullet, CodeBlock, Table, Blockquote, HorizontalRule>;

    /// Fresh and random for every block of every parse; tells the blocks of one result apart.
    QUuid id;
    /// What the block is, with its content.
    Kind kind;
};

} // namespace Orv
