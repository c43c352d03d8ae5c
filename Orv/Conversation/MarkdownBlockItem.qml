// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick

// One block of MarkdownBlocks: loads the view of the block's kind and hands
// it the block and the metrics of the view it is in.
Loader {
    id: item

    // `block` (a map from Markdown.blocks) and `style` (the MarkdownBlocks).
    required property var modelData

    readonly property var block: item.modelData.block
    readonly property var style: item.modelData.style

    width: item.style.width

    function viewOf(kind: string, codeWithCopy: bool): string {
        switch (kind) {
        case "heading": return "MarkdownHeadingBlock.qml"
        case "bullet": return "MarkdownBulletBlock.qml"
        case "codeBlock": return codeWithCopy ? "MarkdownChatCodeBlock.qml" : "MarkdownCodeBlock.qml"
        case "table": return "MarkdownTableBlock.qml"
        case "blockquote": return "MarkdownQuoteBlock.qml"
        case "horizontalRule": return "MarkdownRuleBlock.qml"
        default: return "MarkdownParagraphBlock.qml"
        }
    }

    Component.onCompleted: item.setSource(
        Qt.resolvedUrl(item.viewOf(item.block.kind, item.style.codeWithCopy)),
        { block: item.block, style: item.style })
}
