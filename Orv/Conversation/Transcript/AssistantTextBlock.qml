// SPDX-License-Identifier: GPL-3.0-or-later
// The chip's component reads the block's id; Qt 6.4's qmllint cannot follow an
// id into a component (the bound component behaviour arrives with Qt 6.5).
// qmllint disable unqualified
import QtQuick
import Orv.Conversation

// An assistant reply in the agent timeline: the markdown one view per block
// (paragraphs selectable, tables as grids, code blocks on their background
// with a Copy button), and while the pointer is over it a copy chip at the
// top-trailing corner that copies the raw markdown. The chip fades in and out over
// 0.12 s; a chip shown again is a new one, in the not-copied look.
Item {
    id: block

    // The reply's markdown.
    required property string text
    // Whether the pointer is over the block.
    readonly property bool hovering: hover.hovered
    // The chip's opacity, eased towards 1 while hovering and 0 after.
    property real chipOpacity: hovering ? 1 : 0

    objectName: "orv.timeline.assistant"
    width: parent ? parent.width : implicitWidth
    implicitWidth: markdown.implicitWidth
    implicitHeight: markdown.implicitHeight

    Behavior on chipOpacity {
        NumberAnimation { duration: 120; easing.type: Easing.OutQuad }
    }

    // One view per block, as the streaming row drew the reply, with tables
    // and code in the views the chat transcript draws them with.
    MarkdownText {
        id: markdown
        objectName: "orv.timeline.assistant.text"
        namePrefix: "orv.timeline.assistant"
        width: block.width
        raw: block.text
        font: Markdown.font(13)
        codeWithCopy: true
        blockInset: 2
    }

    HoverHandler {
        id: hover
    }

    // Over the corner; takes no space of its own.
    Loader {
        objectName: "orv.timeline.assistant.chipSlot"
        anchors.top: parent.top
        anchors.right: parent.right
        active: block.hovering || block.chipOpacity > 0
        sourceComponent: CopyChip {
            opacity: block.chipOpacity
            text: () => block.text
        }
    }
}
