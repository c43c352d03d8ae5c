// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick

// One block of MarkdownBlocks: loads the view of the block's kind and hands
// it the block and the metrics of the view it is in. A block that changes but
// keeps its kind (the last paragraph of a streaming reply) updates the view
// in place; a change of kind loads the other view.
Loader {
    id: item

    // The block, a map from MarkdownBlockModel.
    required property var modelData
    // The MarkdownBlocks this block belongs to.
    required property var style

    readonly property var block: item.modelData
    readonly property string view: Qt.resolvedUrl(item.viewOf(item.block.kind, item.style.codeWithCopy))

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

    // The view loaded now, to tell a change of kind from a change of text.
    property string loadedView

    function load() {
        item.loadedView = item.view
        item.setSource(item.view, { block: item.block, style: item.style })
    }

    onViewChanged: item.load()
    onBlockChanged: {
        if (item.status === Loader.Ready && item.loadedView === item.view)
            item.item.block = item.block
    }
    Component.onCompleted: item.load()
}
