// SPDX-License-Identifier: GPL-3.0-or-later
#include "Conversation/Markdown/MarkdownTextEdits.h"

#include "Core/Formatting/LineBreaks.h"

#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

namespace Orv::MarkdownTextEdits {

namespace {

// Whether a caret at `caret` of `text` stands inside a pair that `prefix`
// opened: a delimiter that is its own closing counts as open after an odd
// number of them, any other after more openings than closings.
bool insideOpenPair(QStringView text, int caret, const QString& prefix, const QString& closing) {
    const QStringView before = text.first(caret);
    const qsizetype openings = before.count(prefix);
    if (prefix == closing)
        return openings % 2 == 1;
    return openings > before.count(closing);
}

} // namespace

Selection wrapSelection(QTextDocument& document, Selection selection, const QString& prefix,
                        const QString& suffix) {
    const QString closing = suffix.isEmpty() ? prefix : suffix;
    const int length = document.characterCount() - 1;
    const int start = std::clamp(std::min(selection.start, selection.end), 0, length);
    const int end = std::clamp(std::max(selection.start, selection.end), 0, length);
    if (start == end) {
        // Typed inside a pair the same command opened, the command closes it:
        // the caret steps over the closing delimiter rather than opening a
        // new pair there.
        const QString text = document.toRawText();
        if (QStringView(text).sliced(start).startsWith(closing) &&
            insideOpenPair(text, start, prefix, closing)) {
            const int after = start + static_cast<int>(closing.size());
            return {after, after};
        }
    }
    QTextCursor cursor(&document);
    cursor.beginEditBlock();
    cursor.setPosition(end);
    cursor.insertText(closing);
    cursor.setPosition(start);
    cursor.insertText(prefix);
    cursor.endEditBlock();
    const int inner = start + static_cast<int>(prefix.size());
    return {inner, inner + (end - start)};
}

void toggleLinePrefix(QTextDocument& document, int position, const QString& prefix) {
    // The document's own text: a line feed typed or pasted is a paragraph
    // separator there, and the positions are the cursor's.
    const QString text = document.toRawText();
    const qsizetype at = std::clamp<qsizetype>(position, 0, text.size());
    qsizetype lineStart = at;
    while (lineStart > 0 && !isLineBreak(text.at(lineStart - 1)))
        --lineStart;
    qsizetype lineEnd = text.indexOf(QChar::ParagraphSeparator, lineStart);
    if (lineEnd < 0)
        lineEnd = text.size();
    QTextCursor cursor(&document);
    cursor.beginEditBlock();
    cursor.setPosition(static_cast<int>(lineStart));
    if (QStringView(text).sliced(lineStart, lineEnd - lineStart).startsWith(prefix)) {
        cursor.setPosition(static_cast<int>(lineStart + prefix.size()), QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
    } else {
        cursor.insertText(prefix);
    }
    cursor.endEditBlock();
}

void replaceSelection(QTextDocument& document, Selection selection, const QString& text) {
    const int length = document.characterCount() - 1;
    QTextCursor cursor(&document);
    cursor.setPosition(std::clamp(selection.start, 0, length));
    cursor.setPosition(std::clamp(selection.end, 0, length), QTextCursor::KeepAnchor);
    // One edit block: the selection's removal and the insertion.
    cursor.insertText(text);
}

} // namespace Orv::MarkdownTextEdits
