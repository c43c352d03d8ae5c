// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls.Basic
import Orv.ViewKit

// One action of the selected row's rail: its symbol, its title on one line
// and its shortcut, each only when the action has it, on a small chip.
Rectangle {
    id: chip

    // The action, a resultAction.
    required property var action

    implicitWidth: content.implicitWidth + 14
    implicitHeight: content.implicitHeight + 8
    radius: 5
    color: LauncherPalette.chipFill
    border.width: 0.5
    border.color: LauncherPalette.chipStroke

    Row {
        id: content
        anchors.centerIn: chip
        spacing: 5

        SymbolIcon {
            objectName: "orv.actionChip.symbol"
            anchors.verticalCenter: content.verticalCenter
            visible: chip.action.systemImage !== ""
            width: 11
            height: 11
            // Drawn even while the chip is hidden: a rail waiting unseen
            // draws the chips it is given ahead, symbols included.
            name: chip.action.systemImage
            color: LauncherPalette.secondaryText
        }
        Label {
            objectName: "orv.actionChip.title"
            anchors.verticalCenter: content.verticalCenter
            text: chip.action.title
            textFormat: Text.PlainText
            wrapMode: Text.NoWrap
            maximumLineCount: 1
            font.pixelSize: 10
            font.weight: Font.Medium
            color: LauncherPalette.secondaryText
        }
        ShortcutBadge {
            objectName: "orv.actionChip.badge"
            anchors.verticalCenter: content.verticalCenter
            visible: chip.action.shortcut !== 0
            modifiers: chip.action.modifiers
            key: chip.action.shortcut
        }
    }
}
