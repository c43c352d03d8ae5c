// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Orv.Conversation

// A heading of MarkdownBlocks, below its level's space.
Item {
    id: heading

    required property var block
    required property var style

    readonly property real topInset: heading.block.level <= 2 ? heading.style.largeHeadingInset
                                                              : heading.style.smallHeadingInset

    objectName: heading.style.namePrefix + ".heading"
    implicitHeight: headingText.implicitHeight + heading.topInset

    InlineMarkdownText {
        id: headingText
        objectName: heading.style.namePrefix + ".heading.text"
        y: heading.topInset
        width: heading.width
        markdown: heading.block.text
        font: heading.style.chatHeadings ? Markdown.chatHeadingFont(heading.block.level)
                                         : Markdown.headingFont(heading.block.level)
    }
}
