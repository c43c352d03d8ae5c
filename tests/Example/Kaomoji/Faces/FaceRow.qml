// SPDX-License-Identifier: GPL-3.0-or-later
// recipe: begin row
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Orv.ViewKit

// A face's row: its name, and the face beside it. Drawn for results whose
// `rowData` is a `faceRowData`; any other result draws nothing.
Control {
    id: root

    objectName: "example.kaomoji.row"

    // The row's values; a face's `rowData` is its `faceRowData`.
    required property var result
    // Whether this is the result list's selected row.
    required property bool selected

    readonly property bool showsFace: !!root.result && !!root.result.rowData
                                      && root.result.rowData.kind === "kaomojiFace"

    leftPadding: 12
    rightPadding: 12
    topPadding: 8
    bottomPadding: 8
    implicitWidth: root.showsFace ? implicitContentWidth + leftPadding + rightPadding : 0
    implicitHeight: root.showsFace ? implicitContentHeight + topPadding + bottomPadding : 0

    background: Rectangle {
        visible: root.showsFace
        radius: 6
        color: root.selected ? LauncherPalette.selectionFill : "transparent"
    }

    contentItem: RowLayout {
        visible: root.showsFace
        spacing: 12

        Text {
            objectName: "example.kaomoji.row.name"
            Layout.fillWidth: true
            text: root.showsFace ? root.result.rowData.name : ""
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font.pixelSize: 14
            color: LauncherPalette.primaryText
        }

        Text {
            objectName: "example.kaomoji.row.face"
            text: root.showsFace ? root.result.rowData.face : ""
            textFormat: Text.PlainText
            font.pixelSize: 16
            color: LauncherPalette.secondaryText
        }
    }
}
// recipe: end row
