// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Orv.ViewKit

// The root row that leads into the Settings mode: the gear, "Settings" over
// what the mode holds, and a "Tab" hint (a label only: Tab or Return enters
// the mode). Drawn for results whose renderer key is "orvSettingsEntry"; any
// other result draws nothing.
Control {
    id: root

    objectName: "orv.settingsEntryRow"

    // The common result values; the row shows fixed texts.
    required property var result
    // Whether this is the result list's selected row.
    required property bool selected

    readonly property bool showsEntry: !!root.result
                                       && root.result.kindName === "SettingsModeEntryResult"

    leftPadding: 10
    rightPadding: 10
    topPadding: 7
    bottomPadding: 7
    implicitWidth: showsEntry ? implicitContentWidth + leftPadding + rightPadding : 0
    implicitHeight: showsEntry ? implicitContentHeight + topPadding + bottomPadding : 0
    visible: showsEntry

    Accessible.role: Accessible.ListItem
    Accessible.name: showsEntry ? "Settings" : ""

    background: Rectangle {
        objectName: "orv.settingsEntryRow.background"
        radius: 6
        color: root.selected ? LauncherPalette.selectionFill : "transparent"
        border.width: 1
        border.color: root.selected ? LauncherPalette.selectionStroke : "transparent"
    }

    contentItem: RowLayout {
        spacing: 12

        Item {
            Layout.preferredWidth: 28
            Layout.preferredHeight: 28
            Layout.alignment: Qt.AlignVCenter

            SymbolIcon {
                objectName: "orv.settingsEntryRow.icon"
                anchors.centerIn: parent
                width: 20
                height: 20
                name: "gearshape.fill"
                color: LauncherPalette.secondaryText
            }
        }

        ColumnLayout {
            Layout.alignment: Qt.AlignVCenter
            Layout.fillWidth: true
            spacing: 1

            Text {
                objectName: "orv.settingsEntryRow.title"
                Layout.fillWidth: true
                text: "Settings"
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                font.pixelSize: 14
                font.weight: Font.Medium
                color: LauncherPalette.primaryText
            }

            Text {
                objectName: "orv.settingsEntryRow.subtitle"
                Layout.fillWidth: true
                text: "Configure Orv — hotkeys, permissions, themes"
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                font.pixelSize: 11
                color: LauncherPalette.secondaryText
            }
        }

        KeyHintBadge {
            objectName: "orv.settingsEntryRow.hint"
            Layout.alignment: Qt.AlignVCenter
            text: "Tab"
        }
    }
}
