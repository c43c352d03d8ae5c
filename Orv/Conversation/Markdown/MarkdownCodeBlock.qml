// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Orv.ViewKit
import Orv.Conversation

// A code block of MarkdownBlocks on a faint inset, shown as typed.
Rectangle {
    id: codeBlock

    required property var block
    required property var style

    objectName: codeBlock.style.namePrefix + ".code"
    implicitHeight: codeText.implicitHeight + 16
    radius: 4
    color: LauncherPalette.quaternaryFill

    InlineMarkdownText {
        id: codeText
        objectName: codeBlock.style.namePrefix + ".code.text"
        x: 8
        y: 8
        width: codeBlock.width - 16
        markdown: codeBlock.block.code
        readsMarkdown: false
        font: Markdown.font(11, Font.Normal, true)
    }
}
