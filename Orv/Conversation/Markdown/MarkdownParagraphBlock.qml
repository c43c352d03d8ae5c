// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Orv.Conversation

// A paragraph of MarkdownBlocks.
InlineMarkdownText {
    id: paragraph

    required property var block
    required property var style

    objectName: paragraph.style.namePrefix + ".paragraph"
    markdown: paragraph.block.text
    font: paragraph.style.bodyFont
    color: paragraph.style.bodyColor
    lineSpacing: paragraph.style.paragraphLineSpacing
}
