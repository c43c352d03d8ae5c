// SPDX-License-Identifier: GPL-3.0-or-later
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Orv.Settings
import Orv.ViewKit

// The Permissions tab: the seven permissions with their status and the next
// step for each, and a re-check of them all. The pane stores nothing: every
// row reads the permission service, and every button acts through it. It
// probes all permissions once each time it comes on screen.
Item {
    id: pane

    // The rows, over the shared permission service.
    required property PermissionRows rows

    objectName: "orv.permissionsPane"

    Component.onCompleted: pane.rows.refreshAll()

    Flickable {
        id: scroller
        objectName: "orv.permissionsPane.scroller"
        anchors.fill: pane
        contentWidth: width
        contentHeight: content.implicitHeight
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        ScrollBar.vertical: ScrollBar {
            objectName: "orv.permissionsPane.scrollBar"
            policy: scroller.contentHeight > scroller.height ? ScrollBar.AlwaysOn
                                                             : ScrollBar.AlwaysOff
        }

        Column {
            id: content
            width: scroller.width - 12
            spacing: 8

            RowLayout {
                width: content.width

                Text {
                    objectName: "orv.permissionsPane.header"
                    Layout.alignment: Qt.AlignVCenter
                    text: "PRIVACY"
                    textFormat: Text.PlainText
                    font.pixelSize: 10
                    font.weight: Font.DemiBold
                    font.letterSpacing: 0.6
                    color: LauncherPalette.secondaryText
                }

                Item {
                    Layout.fillWidth: true
                }

                SettingsButton {
                    id: refresh
                    objectName: "orv.permissionsPane.refresh"
                    Layout.alignment: Qt.AlignVCenter
                    text: "Refresh"
                    symbol: "arrow.clockwise"
                    ToolTip.visible: refresh.hovered
                    ToolTip.delay: 600
                    ToolTip.text: "Re-check all permissions"
                    onClicked: pane.rows.refreshAll()
                }
            }

            Column {
                width: content.width

                Repeater {
                    model: pane.rows
                    delegate: Column {
                        id: entry

                        required property int index
                        required property string permissionID
                        required property string title
                        required property string systemImage
                        required property string detail
                        required property string status
                        required property string badge
                        required property string buttonTitle
                        required property string hint

                        width: content.width

                        Rectangle {
                            objectName: "orv.permissionsPane.divider"
                            visible: entry.index > 0
                            width: entry.width
                            height: 1
                            color: LauncherPalette.separator
                            opacity: 0.18
                        }

                        PermissionRow {
                            width: entry.width
                            permissionID: entry.permissionID
                            title: entry.title
                            systemImage: entry.systemImage
                            detail: entry.detail
                            status: entry.status
                            badge: entry.badge
                            buttonTitle: entry.buttonTitle
                            hint: entry.hint
                            onButtonPressed: pane.rows.pressButton(entry.index)
                            onRecheckPressed: pane.rows.refreshAll()
                        }
                    }
                }
            }

            Text {
                objectName: "orv.permissionsPane.note"
                width: content.width
                topPadding: 6
                text: "Permissions are what your X session and folders allow Orv. Re-check from this pane after you change them."
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.pixelSize: 11
                color: LauncherPalette.secondaryText
            }
        }
    }
}
