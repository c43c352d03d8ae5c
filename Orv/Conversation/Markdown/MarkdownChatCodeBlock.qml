// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Orv.Conversation

// A code block of MarkdownBlocks in ChatCodeBlockView, with its Copy button.
Item {
    id: codeBlock

    required property var block
    required property var style

    implicitHeight: codeView.implicitHeight + 2 * codeBlock.style.blockInset

    ChatCodeBlockView {
        id: codeView
        y: codeBlock.style.blockInset
        width: codeBlock.width
        code: codeBlock.block.code
        language: codeBlock.block.language
    }
}
