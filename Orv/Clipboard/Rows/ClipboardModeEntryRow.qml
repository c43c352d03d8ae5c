// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Orv.ViewKit

// The root row that leads into the Clipboard mode: the clipboard symbol,
// "Clipboard History" over what the mode holds, and a "Tab" hint (a label
// only: Tab or Return enters the mode). Drawn for results whose renderer key
// is "orvClipboardEntry"; any other result draws nothing.
Control {
    id: root

    objectName: "orv.clipboard.modeEntry"

    // The common result values; the row shows fixed texts.
    required property var result
    // Whether this is the result list's selected row.
    required property bool selected

    readonly property bool showsEntry: !!root.result
                                       && root.result.kindName === "ClipboardModeEntryResult"

    leftPadding: 10
    rightPadding: 10
    topPadding: 6
    bottomPadding: 6
    implicitWidth: showsEntry ? implicitContentWidth + leftPadding + rightPadding : 0
    implicitHeight: showsEntry ? implicitContentHeight + topPadding + bottomPadding : 0
    visible: showsEntry

    Accessible.role: Accessible.ListItem
    Accessible.name: showsEntry ? "Clipboard History" : ""

    background: Rectangle {
        objectName: "orv.clipboard.modeEntry.background"
        radius: 6
        color: root.selected ? Qt.rgba(LauncherPalette.accent.r, LauncherPalette.accent.g,
                                              LauncherPalette.accent.b, 0.25) : "transparent"
    }

    contentItem: RowLayout {
        spacing: 12

        Item {
            Layout.preferredWidth: 28
            Layout.preferredHeight: 28
            Layout.alignment: Qt.AlignVCenter

            SymbolIcon {
                objectName: "orv.clipboard.modeEntry.icon"
                anchors.centerIn: parent
                width: 18
                height: 18
                name: "doc.on.clipboard.fill"
                color: LauncherPalette.secondaryText
            }
        }

        ColumnLayout {
            Layout.alignment: Qt.AlignVCenter
            Layout.fillWidth: true
            spacing: 1

            Text {
                objectName: "orv.clipboard.modeEntry.title"
                Layout.fillWidth: true
                text: "Clipboard History"
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                font.pixelSize: 14
                font.weight: Font.Medium
                color: LauncherPalette.primaryText
            }

            Text {
                objectName: "orv.clipboard.modeEntry.subtitle"
                Layout.fillWidth: true
                text: "Press Tab to browse pasted text, files, and images"
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                font.pixelSize: 11
                color: LauncherPalette.secondaryText
            }
        }

        Control {
            objectName: "orv.clipboard.modeEntry.hint"
            Layout.alignment: Qt.AlignVCenter
            leftPadding: 6
            rightPadding: 6
            topPadding: 2
            bottomPadding: 2
            background: Rectangle {
                radius: 4
                color: LauncherPalette.quaternaryFill
            }
            contentItem: Text {
                objectName: "orv.clipboard.modeEntry.hint.label"
                text: "Tab"
                textFormat: Text.PlainText
                font.pixelSize: 10
                font.weight: Font.Medium
                color: LauncherPalette.secondaryText
            }
        }
    }
}
