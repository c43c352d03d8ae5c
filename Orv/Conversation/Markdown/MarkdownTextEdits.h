// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QTextDocument;

namespace Orv {

/// The formatting edits of the markdown input, made on its text document
/// through a `QTextCursor`, each in one edit block, so one undo takes a whole
/// edit back. Positions are UTF-16 units of the plain text. Main thread.
namespace MarkdownTextEdits {

/// A selection, `start` to `end` (equal for a caret).
struct Selection {
    int start = 0;
    int end = 0;

    friend bool operator==(const Selection&, const Selection&) = default;
};

/// Puts `prefix` before and `suffix` (`prefix` when empty) after the
/// selection, or both at a caret; answers the selection to show: the same
/// text inside the delimiters, or the caret between them. A caret just
/// before the closing delimiter of a pair `prefix` opened closes that pair
/// instead: the text stays and the caret goes past the delimiter, so Bold,
/// "x", Bold, "y" gives "**x**y".
Selection wrapSelection(QTextDocument& document, Selection selection, const QString& prefix,
                        const QString& suffix = {});

/// Takes `prefix` off the line that holds `position`, when the line starts
/// with it, and puts it there otherwise. The line starts after the last line
/// break of any kind before `position` and ends at the next line feed; only
/// that line changes.
void toggleLinePrefix(QTextDocument& document, int position, const QString& prefix);

/// Puts `text` in place of the selection, in one edit: a caret there moves
/// to the text's end, as after typing it.
void replaceSelection(QTextDocument& document, Selection selection, const QString& text);

} // namespace MarkdownTextEdits

} // namespace Orv
