// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Orv.Conversation

// One agent reply in the chat viewer, one view per block: larger type and
// more generous spacing than the launcher's MarkdownText, code in
// ChatCodeBlockView with its Copy button.
MarkdownBlocks {
    objectName: "orv.chat.markdown"
    namePrefix: "orv.chat"
    spacing: 8
    bodyFont: Markdown.font(14)
    paragraphLineSpacing: 4
    itemLineSpacing: 3
    chatHeadings: true
    largeHeadingInset: 6
    smallHeadingInset: 2
    bulletIndent: 16
    bulletSpacing: 8
    quoteBarWidth: 3
    quoteGap: 10
    ruleMargin: 6
    codeWithCopy: true
    blockInset: 2
    tableFontSize: 13
    tableHorizontalSpacing: 14
    tableVerticalSpacing: 6
    tablePadding: 10
    tableCornerRadius: 8
}
