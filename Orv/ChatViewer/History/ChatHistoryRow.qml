// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Orv.ViewKit

// One stored conversation in the sidebar: its first prompt (13, one line,
// cut at the end) over "N turns · when" (11, secondary). The open
// conversation's row is highlighted; a click picks the row.
Item {
    id: row

    required property int index
    required property string firstPrompt
    required property string detail
    // Whether this is the open conversation.
    property bool active: false

    signal picked()

    objectName: "orv.chatViewer.history.row"
    implicitHeight: lines.implicitHeight + 12

    Rectangle {
        anchors.fill: parent
        anchors.leftMargin: 8
        anchors.rightMargin: 8
        anchors.topMargin: 1
        anchors.bottomMargin: 1
        radius: 6
        color: row.active ? LauncherPalette.selectionFill
                          : mouse.containsMouse ? LauncherPalette.chipFill : "transparent"
    }

    Column {
        id: lines
        x: 16
        width: row.width - 32
        anchors.verticalCenter: parent.verticalCenter
        spacing: 3

        Text {
            objectName: "orv.chatViewer.history.row.prompt"
            width: lines.width
            text: row.firstPrompt
            textFormat: Text.PlainText
            font.pixelSize: 13
            color: LauncherPalette.primaryText
            maximumLineCount: 1
            wrapMode: Text.NoWrap
            elide: Text.ElideRight
        }

        Text {
            objectName: "orv.chatViewer.history.row.detail"
            width: lines.width
            text: row.detail
            textFormat: Text.PlainText
            font.pixelSize: 11
            color: LauncherPalette.secondaryText
            maximumLineCount: 1
            wrapMode: Text.NoWrap
            elide: Text.ElideRight
        }
    }

    MouseArea {
        id: mouse
        anchors.fill: parent
        hoverEnabled: true
        onClicked: row.picked()
    }
}
