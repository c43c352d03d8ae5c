// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Conversation/Markdown/MarkdownBlock.h"

#include <QList>
#include <QString>
#include <QStringView>

namespace Orv {

/// Cuts a markdown text into a flat list of blocks, in the order of the text.
///
/// The dialect is small and line based: fenced code (a run of three or more
/// backticks or tildes, closed by a run of the same character at least as
/// long with nothing after it; an unclosed fence runs to the end), rules,
/// tables (a header line needs a separator line below it), block quotes, "#"
/// headings, "-", "*", "+" and numbered ("1." or "1)") list items with a
/// depth of two spaces per level, and paragraphs. The lines that follow an
/// item or a paragraph without a blank line or another block's start join
/// it, so a wrapped item stays one item. Inline markup stays in the
/// block texts; read it with inlineMarkdown(). The empty text or one of blank
/// lines only gives no blocks. Every call makes fresh block ids. Lines end at
/// "\n"; the "\r" of a "\r\n" pair belongs to the line end.
///
/// Pure and reentrant: call it on any thread.
QList<MarkdownBlock> parseMarkdownBlocks(QStringView text);

/// Reads a markdown text that grows at its end, as a streamed reply does,
/// into the blocks parseMarkdownBlocks() gives for it.
///
/// Each read parses again only from the last line start that nothing before
/// it looked past (after a blank line, a closed fence, or a heading or rule
/// line without a "|", each ended by its "\n"; or at an item's first line);
/// the blocks before it are kept with their ids. A text that does not begin with the previous
/// text up to that point is parsed whole.
///
/// Plain value; one thread at a time.
class MarkdownBlockStream {
public:
    /// The blocks of `text`; valid until the next read.
    const QList<MarkdownBlock>& read(const QString& text);
    /// How many leading blocks the last read kept from the read before it,
    /// unchanged and with their ids.
    qsizetype keptCount() const { return m_keptCount; }

private:
    QString m_text;
    QList<MarkdownBlock> m_blocks;
    /// Where the next read starts parsing, and how many blocks lie before.
    qsizetype m_restart = 0;
    qsizetype m_settledCount = 0;
    qsizetype m_keptCount = 0;
};

} // namespace Orv
