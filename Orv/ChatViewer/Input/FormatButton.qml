// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls.Basic
import Orv.ViewKit

// A formatting button of the input bar: its symbol at 12 in the secondary
// colour, centred in 26 by 22 that all take clicks, on a faint rounded
// fill while hovered. It never takes the keyboard focus.
ToolButton {
    id: button

    // The symbol's name.
    property string symbol: ""
    // The tooltip.
    property string toolTipText: ""

    implicitWidth: 26
    implicitHeight: 22
    padding: 0
    focusPolicy: Qt.NoFocus
    hoverEnabled: true
    ToolTip.visible: button.hovered && button.toolTipText !== ""
    ToolTip.delay: 600
    ToolTip.text: button.toolTipText

    contentItem: Item {
        SymbolIcon {
            anchors.centerIn: parent
            width: 12
            height: 12
            name: button.symbol
            color: LauncherPalette.secondaryText
        }
    }

    background: Rectangle {
        radius: 4
        color: LauncherPalette.primaryText
        opacity: button.down ? 0.1 : button.hovered ? 0.06 : 0
    }
}
