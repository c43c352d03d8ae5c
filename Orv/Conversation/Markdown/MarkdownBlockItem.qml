// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick

// One block of MarkdownBlocks: loads the view of the block's kind and hands
// it the block and the metrics of the view it is in. A block that changes but
// keeps its kind (the last paragraph of a streaming reply) updates the view
// in place; a change of kind (a paragraph that turns into a fence, a table
// or a rule as it grows) loads the other view with the new block, so a view
// is never handed a block of another kind.
Loader {
    id: item

    // The block, a map from MarkdownBlockModel.
    required property var modelData
    // The MarkdownBlocks this block belongs to.
    required property var style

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

    // Shows the current block. The view is chosen from the block itself
    // right here, never from a binding on it: a binding and this handler
    // follow the same change in no set order, and a binding not yet
    // updated would hand the new block to the old kind's view.
    function show() {
        const view = item.viewOf(item.modelData.kind, item.style.codeWithCopy)
        if (item.status === Loader.Ready && item.loadedView === view) {
            item.item.block = item.modelData
            return
        }
        item.loadedView = view
        item.setSource(Qt.resolvedUrl(view), { block: item.modelData, style: item.style })
    }

    onModelDataChanged: item.show()
    Connections {
        target: item.style
        function onCodeWithCopyChanged() { item.show() }
    }
    Component.onCompleted: item.show()
}
