// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Orv.Settings
import Orv.ViewKit

// One permission of the Permissions pane: its symbol, title and use, the
// status badge, the status button and the re-check icon, and under them,
// unless granted, what to do next.
Column {
    id: row

    required property string permissionID
    required property string title
    required property string systemImage
    required property string detail
    // "granted", "denied" or "notDetermined".
    required property string status
    required property string badge
    // The status button's title; empty for no button.
    required property string buttonTitle
    // The line under the row; empty for none.
    required property string hint

    // The status button was pressed.
    signal buttonPressed()
    // The re-check icon was pressed.
    signal recheckPressed()

    readonly property color statusColor: row.status === "granted"
                                         ? LauncherPalette.tintColor("green")
                                         : row.status === "denied"
                                           ? LauncherPalette.tintColor("red")
                                           : LauncherPalette.secondaryText

    objectName: "orv.permission." + row.permissionID
    topPadding: 9
    bottomPadding: 9
    spacing: 4

    RowLayout {
        width: row.width
        spacing: 12

        Item {
            Layout.preferredWidth: 24
            Layout.preferredHeight: 18
            Layout.alignment: Qt.AlignVCenter

            SymbolIcon {
                objectName: row.objectName + ".symbol"
                anchors.centerIn: parent
                width: 17
                height: 17
                name: row.systemImage
                color: LauncherPalette.secondaryText
            }
        }

        Column {
            Layout.alignment: Qt.AlignVCenter
            Layout.fillWidth: true
            spacing: 1

            Text {
                objectName: row.objectName + ".title"
                width: parent.width
                text: row.title
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font.pixelSize: 13
                font.weight: Font.Medium
                color: LauncherPalette.primaryText
            }

            Text {
                objectName: row.objectName + ".detail"
                width: parent.width
                text: row.detail
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                font.pixelSize: 11
                color: LauncherPalette.secondaryText
            }
        }

        Control {
            objectName: row.objectName + ".badge"
            Layout.alignment: Qt.AlignVCenter
            Layout.leftMargin: 12
            leftPadding: 7
            rightPadding: 7
            topPadding: 2
            bottomPadding: 2
            background: Rectangle {
                radius: 4
                color: Qt.rgba(row.statusColor.r, row.statusColor.g, row.statusColor.b, 0.12)
            }
            contentItem: Text {
                objectName: row.objectName + ".badge.label"
                text: row.badge
                textFormat: Text.PlainText
                font.pixelSize: 10
                font.weight: Font.Medium
                color: row.statusColor
            }
        }

        RowLayout {
            Layout.alignment: Qt.AlignVCenter
            spacing: 6

            SettingsButton {
                objectName: row.objectName + ".button"
                visible: row.buttonTitle !== ""
                text: row.buttonTitle
                onClicked: row.buttonPressed()
            }

            ToolButton {
                id: recheck
                objectName: row.objectName + ".recheck"
                implicitWidth: 20
                implicitHeight: 20
                padding: 2
                flat: true
                ToolTip.visible: recheck.hovered
                ToolTip.delay: 600
                ToolTip.text: "Re-check"
                Accessible.name: "Re-check"
                onClicked: row.recheckPressed()
                background: Rectangle {
                    radius: 4
                    color: recheck.down ? LauncherPalette.chipFill : "transparent"
                    border.width: recheck.visualFocus ? 2 : 0
                    border.color: LauncherPalette.selectionStroke
                }
                contentItem: SymbolIcon {
                    name: "arrow.clockwise"
                    color: LauncherPalette.secondaryText
                }
            }
        }
    }

    Text {
        objectName: row.objectName + ".hint"
        visible: row.hint !== ""
        width: row.width
        leftPadding: 36
        text: row.hint
        textFormat: Text.PlainText
        elide: Text.ElideRight
        maximumLineCount: 1
        font.pixelSize: 10
        color: LauncherPalette.secondaryText
    }
}
