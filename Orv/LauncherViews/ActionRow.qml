// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls.Basic
import Orv.ViewKit

// One row of the action panel: symbol, title and, when the action has one,
// its shortcut badge.
Rectangle {
    id: actionRow

    // The action, a resultAction.
    required property var action
    // Whether the row is highlighted.
    required property bool selected

    implicitWidth: symbol.width + title.implicitWidth + 8 + badge.width + 16 + 20
    implicitHeight: Math.max(18, title.implicitHeight, badge.height) + 12
    radius: 6
    color: actionRow.selected
           ? Qt.rgba(LauncherPalette.accent.r, LauncherPalette.accent.g, LauncherPalette.accent.b, 0.2)
           : "transparent"

    SymbolIcon {
        id: symbol
        objectName: "orv.actionRow.symbol"
        x: 8
        anchors.verticalCenter: actionRow.verticalCenter
        width: 18
        height: 15
        name: actionRow.action.systemImage !== "" ? actionRow.action.systemImage : "circle.dotted"
        color: actionRow.selected ? LauncherPalette.primaryText : LauncherPalette.secondaryText
    }

    Label {
        id: title
        objectName: "orv.actionRow.title"
        anchors.left: symbol.right
        anchors.leftMargin: 10
        anchors.right: badge.left
        anchors.rightMargin: 8
        anchors.verticalCenter: actionRow.verticalCenter
        text: actionRow.action.title
        textFormat: Text.PlainText
        elide: Text.ElideRight
        maximumLineCount: 1
        font.pixelSize: 13
        font.weight: actionRow.selected ? Font.Medium : Font.Normal
        color: LauncherPalette.primaryText
    }

    ShortcutBadge {
        id: badge
        objectName: "orv.actionRow.badge"
        anchors.right: actionRow.right
        anchors.rightMargin: 8
        anchors.verticalCenter: actionRow.verticalCenter
        visible: actionRow.action.shortcut !== 0
        width: visible ? implicitWidth : 0
        modifiers: actionRow.action.modifiers
        key: actionRow.action.shortcut
    }
}
