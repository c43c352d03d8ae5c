// SPDX-License-Identifier: GPL-3.0-or-later
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Orv.Settings
import Orv.ViewKit

// The second onboarding step: four permissions, each with its status and,
// while not granted, the one button that asks for it ("Grant"), or, when
// refused, what the user changes by hand. It keeps nothing itself and holds
// nobody back; it probes every permission once as it comes on screen.
Item {
    id: step

    // The four rows, over the shared permission service.
    required property PermissionRows rows

    objectName: "orv.onboarding.permissions"

    Component.onCompleted: step.rows.refreshAll()

    Column {
        width: step.width
        spacing: 14

        Text {
            objectName: "orv.onboarding.permissions.title"
            text: "Grant a few permissions"
            textFormat: Text.PlainText
            font.pixelSize: 22
            font.weight: Font.Bold
            color: LauncherPalette.primaryText
        }

        Text {
            objectName: "orv.onboarding.permissions.note"
            width: step.width
            bottomPadding: 6
            text: "These permissions unlock window management, file search, calendar shortcuts and screenshots. You can grant any of them later in Settings."
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.pixelSize: 13
            color: LauncherPalette.secondaryText
        }

        Column {
            width: step.width

            Repeater {
                model: step.rows
                delegate: Column {
                    id: entry

                    required property int index
                    required property string permissionID
                    required property string title
                    required property string systemImage
                    required property string detail
                    // "granted", "denied" or "notDetermined".
                    required property string status
                    // "Grant", or empty for no button.
                    required property string buttonTitle
                    // What to change by hand; empty for none.
                    required property string hint

                    objectName: "orv.onboarding.permission." + entry.permissionID
                    width: step.width

                    Rectangle {
                        objectName: "orv.onboarding.permissions.divider"
                        visible: entry.index > 0
                        width: entry.width
                        height: 1
                        color: LauncherPalette.separator
                        opacity: 0.18
                    }

                    RowLayout {
                        width: entry.width
                        height: implicitHeight + 2 * 9
                        spacing: 12

                        Item {
                            Layout.preferredWidth: 26
                            Layout.preferredHeight: 18
                            Layout.alignment: Qt.AlignVCenter

                            SymbolIcon {
                                anchors.centerIn: parent
                                width: 16
                                height: 16
                                name: entry.systemImage
                                color: LauncherPalette.secondaryText
                            }
                        }

                        Column {
                            Layout.alignment: Qt.AlignVCenter
                            Layout.fillWidth: true
                            spacing: 2

                            Text {
                                objectName: entry.objectName + ".title"
                                width: parent.width
                                text: entry.title
                                textFormat: Text.PlainText
                                elide: Text.ElideRight
                                font.pixelSize: 13
                                font.weight: Font.Medium
                                color: LauncherPalette.primaryText
                            }

                            Text {
                                objectName: entry.objectName + ".detail"
                                width: parent.width
                                text: entry.detail
                                textFormat: Text.PlainText
                                elide: Text.ElideRight
                                maximumLineCount: 1
                                font.pixelSize: 11
                                color: LauncherPalette.secondaryText
                            }

                            Text {
                                objectName: entry.objectName + ".hint"
                                visible: entry.hint !== ""
                                width: parent.width
                                text: entry.hint
                                textFormat: Text.PlainText
                                elide: Text.ElideRight
                                maximumLineCount: 1
                                font.pixelSize: 10
                                color: LauncherPalette.tintColor("red")
                            }
                        }

                        SymbolIcon {
                            objectName: entry.objectName + ".granted"
                            Layout.alignment: Qt.AlignVCenter
                            Layout.preferredWidth: 16
                            Layout.preferredHeight: 16
                            visible: entry.status === "granted"
                            name: "checkmark.circle.fill"
                            color: LauncherPalette.tintColor("green")
                            Accessible.role: Accessible.Graphic
                            Accessible.name: "Granted"
                        }

                        SettingsButton {
                            objectName: entry.objectName + ".button"
                            Layout.alignment: Qt.AlignVCenter
                            visible: entry.buttonTitle !== ""
                            text: entry.buttonTitle
                            onClicked: step.rows.pressButton(entry.index)
                        }
                    }
                }
            }
        }
    }
}
