// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Conversation/Markdown/AttributedText.h"
#include "Conversation/Markdown/MarkdownBlock.h"

#include <QColor>
#include <QStringView>
#include <QTextCharFormat>

class QTextCursor;
class QTextDocument;

namespace Orv {

/// The colours markdown text needs beside the view's own text colour.
struct MarkdownColors {
    QColor secondary; ///< Quotes and rules.
    QColor link;      ///< Link text.
};

/// Inserts `text` at `cursor` with `base` under every run and each run's
/// inline styles as character formats on top: nothing of it is read as markup
/// again. Links become anchors in `colors.link`. Main thread.
void insertInlineText(QTextCursor& cursor, const AttributedText& text, const QTextCharFormat& base,
                      const QColor& link);

/// Inserts one block at `cursor` as the selectable markdown text shows it:
/// inline text for paragraphs, headings, items and quotes; code, list markers
/// and table cells as typed; each kind in its font, quotes and rules in
/// `colors.secondary`. Main thread.
void attributedBlock(const MarkdownBlock& block, QTextCursor& cursor, const MarkdownColors& colors);

/// Replaces the content of `document` with every block of `text`, the blocks
/// separated by exactly two line feeds. Main thread.
void attributedMarkdown(QStringView text, QTextDocument& document, const MarkdownColors& colors);

} // namespace Orv
