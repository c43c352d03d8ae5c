// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls.Basic
import Orv.ViewKit

// One conversation tab: its title (one line, elided at the end) and its
// close button, 84 to 200 wide and 24 high. The active tab has the accent
// fill and a thin bar along its top; another takes the hover fill under the
// pointer. The close button shows and takes clicks only on the active chip
// or under the pointer, and closes without selecting.
Item {
    id: chip

    required property string title
    required property bool active

    // A click outside the close button.
    signal selected()
    // A click of the close button.
    signal closeRequested()

    readonly property bool hovering: hover.hovered
    readonly property bool closeShown: chip.active || chip.hovering

    objectName: "orv.tab"
    // The title, 6, a spacer of at least 4, 6 and the close button, padded
    // 8 on both sides.
    implicitWidth: Math.max(84, Math.min(200, label.implicitWidth + 6 + 4 + 6 + 14 + 2 * 8))
    implicitHeight: 30

    Accessible.role: Accessible.PageTab
    Accessible.name: chip.title
    Accessible.description: chip.active ? "active" : "inactive"

    HoverHandler {
        id: hover
    }
    TapHandler {
        onTapped: chip.selected()
    }

    Rectangle {
        id: body
        objectName: "orv.tab.body"
        anchors.fill: parent
        anchors.topMargin: 3
        anchors.bottomMargin: 3
        radius: 6
        color: chip.active ? Qt.rgba(LauncherPalette.accent.r, LauncherPalette.accent.g,
                                     LauncherPalette.accent.b, 0.22)
               : chip.hovering ? LauncherPalette.selectionFill : "transparent"
        Behavior on color {
            ColorAnimation {
                duration: 120
                easing.type: Easing.OutQuad
            }
        }

        Rectangle {
            objectName: "orv.tab.indicator"
            visible: chip.active
            x: 6
            width: body.width - 12
            height: 1.5
            radius: 1
            color: Qt.rgba(LauncherPalette.accent.r, LauncherPalette.accent.g,
                           LauncherPalette.accent.b, 0.6)
        }

        Text {
            id: label
            objectName: "orv.tab.title"
            anchors.left: body.left
            anchors.leftMargin: 8
            anchors.right: close.left
            anchors.rightMargin: 6 + 4 + 6
            anchors.verticalCenter: body.verticalCenter
            text: chip.title
            textFormat: Text.PlainText
            maximumLineCount: 1
            elide: Text.ElideRight
            font.pixelSize: 12
            font.weight: chip.active ? Font.Medium : Font.Normal
            color: chip.active ? LauncherPalette.primaryText : LauncherPalette.secondaryText
        }

        ToolButton {
            id: close
            objectName: "orv.tab.close"
            anchors.right: body.right
            anchors.rightMargin: 8
            anchors.verticalCenter: body.verticalCenter
            width: 14
            height: 14
            padding: 0
            focusPolicy: Qt.NoFocus
            opacity: chip.closeShown ? 1 : 0
            enabled: chip.closeShown
            hoverEnabled: true
            ToolTip.visible: close.hovered
            ToolTip.delay: 600
            ToolTip.text: "Close conversation (Ctrl+W)"
            onClicked: chip.closeRequested()

            contentItem: Item {
                SymbolIcon {
                    anchors.centerIn: parent
                    width: 8
                    height: 8
                    name: "xmark"
                    color: chip.hovering ? LauncherPalette.primaryText
                                         : LauncherPalette.secondaryText
                }
            }
            background: Item {}
        }
    }
}
