// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls.Basic
import Orv.ViewKit
import Orv.Conversation

// A small copy button. Its `text` is a function, called once per click, so
// an expensive text (a whole conversation) is only put together when the
// user asks for it. An empty text copies nothing and shows nothing; a copy
// shows the check mark in the accent colour for 1.5 s after that click.
Item {
    id: chip

    // Returns the string to copy; called at the click.
    property var text: function() { return "" }
    // True from a copy until 1.5 s after it.
    readonly property bool copied: copier.copied
    // The tooltip while not copied.
    property string help: qsTr("Copy")
    // The tooltip.
    readonly property string toolTipText: copied ? qsTr("Copied") : help

    // What a click does; true when something was copied.
    function copy() {
        const produce = chip.text
        const text = typeof produce === "function" ? produce() : ""
        return copier.copyText(text === undefined || text === null ? "" : String(text))
    }

    objectName: "orv.copyChip"
    implicitWidth: 22
    implicitHeight: 18

    Accessible.role: Accessible.Button
    Accessible.name: toolTipText
    Accessible.onPressAction: copy()

    CodeBlockCopier {
        id: copier
        duration: 1500
    }

    // The colour the symbol is drawn in, eased on each change.
    property color tint: copied ? LauncherPalette.accent : LauncherPalette.secondaryText
    Behavior on tint {
        ColorAnimation { duration: 150; easing.type: Easing.OutQuad }
    }

    SymbolIcon {
        objectName: "orv.copyChip.symbol"
        anchors.centerIn: parent
        width: 11
        height: 11
        name: chip.copied ? "checkmark" : "doc.on.doc"
        color: chip.tint
    }

    // The whole frame is the hit area, not only the symbol's pixels.
    MouseArea {
        id: area
        objectName: "orv.copyChip.area"
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: chip.copy()
    }

    ToolTip.visible: area.containsMouse
    ToolTip.delay: 600
    ToolTip.text: toolTipText
}
