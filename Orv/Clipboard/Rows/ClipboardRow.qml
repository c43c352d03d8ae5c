// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Orv.Clipboard
import Orv.ViewKit

// One clipboard history entry: its tile (a text symbol, the file's icon or
// the image's thumbnail), its title over its kind and age, and a pin when it
// is pinned. Drawn for results whose renderer key is "orvClipboardRow"; any
// other result draws nothing. The age is told when the row is made and is
// not refreshed as time passes.
Control {
    id: root

    objectName: "orv.clipboard.row"

    // The common result values; `details` holds "kind" ("text", "fileURL",
    // "image"), "path", "imageName", "pinned", "createdAt" and "entryId".
    required property var result
    // Whether this is the result list's selected row.
    required property bool selected

    readonly property bool showsEntry: !!root.result
                                       && root.result.kindName === "ClipboardEntryResult"
    readonly property var details: root.showsEntry ? root.result.details : ({})
    readonly property string kind: root.details.kind ?? ""
    readonly property bool pinned: root.details.pinned === true

    leftPadding: 10
    rightPadding: 10
    topPadding: 7
    bottomPadding: 7
    implicitWidth: showsEntry ? implicitContentWidth + leftPadding + rightPadding : 0
    implicitHeight: showsEntry ? implicitContentHeight + topPadding + bottomPadding : 0
    visible: showsEntry

    Accessible.role: Accessible.ListItem
    Accessible.name: showsEntry ? root.result.title : ""
    Accessible.description: subtitle.text

    ClipboardRowSubtitle {
        id: subtitle
        kindTitle: root.showsEntry ? root.result.subtitle : ""
        createdAt: root.details.createdAt ?? new Date(NaN)
        pinned: root.pinned
    }

    background: Rectangle {
        objectName: "orv.clipboard.row.background"
        radius: 6
        color: root.selected ? LauncherPalette.selectionFill : "transparent"
        border.width: 1
        border.color: root.selected ? LauncherPalette.selectionStroke : "transparent"
    }

    contentItem: RowLayout {
        spacing: 12

        ClipboardTile {
            Layout.preferredWidth: 36
            Layout.preferredHeight: 36
            Layout.alignment: Qt.AlignVCenter
            kind: root.kind
            path: root.details.path ?? ""
            imageName: root.details.imageName ?? ""
        }

        ColumnLayout {
            Layout.alignment: Qt.AlignVCenter
            Layout.fillWidth: true
            spacing: 1

            Text {
                objectName: "orv.clipboard.row.title"
                Layout.fillWidth: true
                text: root.showsEntry ? root.result.title : ""
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                font.pixelSize: 14
                font.weight: Font.Medium
                color: LauncherPalette.primaryText
            }

            Text {
                objectName: "orv.clipboard.row.subtitle"
                Layout.fillWidth: true
                text: subtitle.text
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                font.pixelSize: 11
                color: LauncherPalette.secondaryText
            }
        }

        SymbolIcon {
            objectName: "orv.clipboard.pin"
            Layout.preferredWidth: 10
            Layout.preferredHeight: 10
            Layout.alignment: Qt.AlignVCenter
            visible: root.pinned
            name: "pin.fill"
            color: LauncherPalette.secondaryText
        }
    }
}
