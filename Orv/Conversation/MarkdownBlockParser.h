// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Conversation/MarkdownBlock.h"

#include <QList>
#include <QStringView>

namespace Orv {

/// Cuts a markdown text into a flat list of blocks, in the order of the text.
///
/// The dialect is small and line based: fenced code (an unclosed fence runs to
/// the end), rules, tables (a header line needs a separator line below it),
/// block quotes, "#" headings, "-", "*", "+" and numbered list items with a
/// depth of two spaces per level, and paragraphs. Inline markup stays in the
/// block texts; read it with inlineMarkdown(). The empty text or one of blank
/// lines only gives no blocks. Every call makes fresh block ids. Lines end at
/// "\n"; the "\r" of a "\r\n" pair belongs to the line end.
///
/// Pure and reentrant: call it on any thread.
QList<MarkdownBlock> parseMarkdownBlocks(QStringView text);

} // namespace Orv
