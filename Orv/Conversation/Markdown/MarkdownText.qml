// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Orv.ViewKit
import Orv.Conversation

// A markdown text drawn one view per block. Paragraphs, items and quotes take
// the surrounding `font` and `color`, which the streaming row sets.
MarkdownBlocks {
    id: view

    // The surrounding font and colour of plain text.
    property font font: Markdown.font(13)
    property color color: LauncherPalette.primaryText

    objectName: "orv.markdown.text"
    namePrefix: "orv.markdown"
    spacing: 6
    bodyFont: view.font
    bodyColor: view.color
}
