// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls.Basic
import Orv.ViewKit

// A button of the conversation tab bar: a symbol at 11 in a 28 × 24
// rectangle that takes clicks as a whole. It never takes the keyboard, which
// stays with the prompt.
ToolButton {
    id: button

    required property string symbol
    property string toolTipText: ""
    // The symbol's colour.
    property color symbolColor: LauncherPalette.secondaryText
    // The fill behind the symbol.
    property color fill: "transparent"

    implicitWidth: 28
    implicitHeight: 24
    padding: 0
    focusPolicy: Qt.NoFocus
    hoverEnabled: true
    ToolTip.visible: button.hovered && button.toolTipText !== ""
    ToolTip.delay: 600
    ToolTip.text: button.toolTipText

    contentItem: Item {
        SymbolIcon {
            anchors.centerIn: parent
            width: 11
            height: 11
            name: button.symbol
            color: button.symbolColor
        }
    }

    background: Rectangle {
        radius: 5
        color: button.fill
    }
}
