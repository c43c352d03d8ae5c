// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Orv.ViewKit
import Orv.Conversation

// A block quote of MarkdownBlocks: a bar, then the text in the secondary colour.
Item {
    id: quote

    required property var block
    required property var style

    objectName: quote.style.namePrefix + ".quote"
    implicitHeight: quoteText.implicitHeight + 4

    Rectangle {
        objectName: quote.style.namePrefix + ".quote.bar"
        y: 2
        width: quote.style.quoteBarWidth
        height: quote.height - 4
        color: Markdown.withOpacity(LauncherPalette.secondaryText, 0.4)
    }
    InlineMarkdownText {
        id: quoteText
        objectName: quote.style.namePrefix + ".quote.text"
        x: quote.style.quoteBarWidth + quote.style.quoteGap
        y: 2
        width: quote.width - quoteText.x
        markdown: quote.block.text
        font: quote.style.bodyFont
        lineSpacing: quote.style.itemLineSpacing
        color: LauncherPalette.secondaryText
    }
}
