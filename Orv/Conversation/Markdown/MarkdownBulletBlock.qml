// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Orv.ViewKit
import Orv.Conversation

// A list item of MarkdownBlocks: its marker, indented by depth, then its text.
Row {
    id: bullet

    required property var block
    required property var style

    readonly property real markerWidth: 14

    objectName: bullet.style.namePrefix + ".bullet"
    leftPadding: bullet.block.depth * bullet.style.bulletIndent
    spacing: bullet.style.bulletSpacing

    Text {
        objectName: bullet.style.namePrefix + ".bullet.marker"
        width: bullet.markerWidth
        text: bullet.block.marker
        textFormat: Text.PlainText
        font: bullet.style.bodyFont
        color: LauncherPalette.secondaryText
    }
    InlineMarkdownText {
        objectName: bullet.style.namePrefix + ".bullet.text"
        width: bullet.width - bullet.leftPadding - bullet.markerWidth - bullet.spacing
        markdown: bullet.block.text
        font: bullet.style.bodyFont
        color: bullet.style.bodyColor
        lineSpacing: bullet.style.itemLineSpacing
    }
}
