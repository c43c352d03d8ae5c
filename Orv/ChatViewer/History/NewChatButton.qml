// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls.Basic
import Orv.ViewKit

// The new-chat pencil of the header and the sidebar: the symbol
// "square.and.pencil" in the secondary colour, padded 6 on every side, the
// whole padded square taking clicks. It never takes the keyboard focus.
ToolButton {
    id: button

    // The symbol's size.
    property int symbolSize: 14
    // The tooltip.
    property string toolTipText: ""

    padding: 6
    focusPolicy: Qt.NoFocus
    hoverEnabled: true
    ToolTip.visible: button.hovered && button.toolTipText !== ""
    ToolTip.delay: 600
    ToolTip.text: button.toolTipText

    contentItem: SymbolIcon {
        implicitWidth: button.symbolSize
        implicitHeight: button.symbolSize
        name: "square.and.pencil"
        color: LauncherPalette.secondaryText
    }

    background: Rectangle {
        radius: 5
        color: button.down ? LauncherPalette.chipStroke
                           : button.hovered ? LauncherPalette.chipFill : "transparent"
    }
}
