// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls.Basic
import Orv.ViewKit
import Orv.Conversation

// The card of one tool call in a timeline: the tool's name on a faint
// rounded fill. Until its result arrives the card pulses between full and
// 0.55 opacity; with the result it stays at full opacity.
Rectangle {
    id: card

    // The tool's name.
    required property string toolName
    // The call's input as JSON text.
    property string inputJSON
    // The answering tool result (an event map); undefined while none is known.
    property var result
    // Whether the result has arrived.
    readonly property bool done: result !== undefined && result !== null
    // The opacity the pulse drives.
    property real pulseOpacity: 1.0

    objectName: "orv.chat.toolUse"
    implicitWidth: nameText.implicitWidth + 16
    implicitHeight: nameText.implicitHeight + 16
    radius: 6
    color: LauncherPalette.quaternaryFill
    opacity: done ? 1.0 : pulseOpacity

    SequentialAnimation {
        running: !card.done && card.visible
        loops: Animation.Infinite
        NumberAnimation {
            target: card
            property: "pulseOpacity"
            to: 0.55
            duration: 900
            easing.type: Easing.InOutQuad
        }
        NumberAnimation {
            target: card
            property: "pulseOpacity"
            to: 1.0
            duration: 900
            easing.type: Easing.InOutQuad
        }
    }

    Text {
        id: nameText
        objectName: "orv.chat.toolUse.name"
        x: 8
        y: 8
        width: card.width - 16
        text: card.toolName
        textFormat: Text.PlainText
        elide: Text.ElideRight
        font: Markdown.font(12, Font.Medium)
        color: LauncherPalette.primaryText
    }
}
