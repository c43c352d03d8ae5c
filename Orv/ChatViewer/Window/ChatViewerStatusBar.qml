// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Layouts
import Orv.ChatViewer
import Orv.ViewKit

// The thin bar under the conversation: the working folder ("~" below home)
// and, while a conversation is open, its agent. Long texts stay on one line,
// shortened in the middle.
Rectangle {
    id: bar

    required property ChatWorkspace workspace

    objectName: "orv.chatViewer.statusBar"
    implicitWidth: 640
    implicitHeight: 22
    color: LauncherPalette.barMaterial

    ChatViewerStatusBarState {
        id: barState
        workspace: bar.workspace
    }

    // The hairline along the top edge.
    Rectangle {
        width: bar.width
        height: 0.5
        color: LauncherPalette.separator
        opacity: 0.5
    }

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 12
        anchors.rightMargin: 12
        spacing: 0

        StatusLabel {
            objectName: "orv.chatViewer.statusBar.folder"
            Layout.maximumWidth: implicitWidth
            Layout.fillWidth: true
            symbol: "folder"
            text: barState.folderText
        }

        Text {
            visible: barState.agentName !== ""
            leftPadding: 8
            rightPadding: 8
            text: "·"
            textFormat: Text.PlainText
            font.pixelSize: 11
            color: LauncherPalette.tertiaryText
        }

        StatusLabel {
            objectName: "orv.chatViewer.statusBar.agent"
            Layout.maximumWidth: implicitWidth
            Layout.fillWidth: true
            visible: barState.agentName !== ""
            symbol: "person"
            text: barState.agentName
        }

        Item {
            Layout.fillWidth: true
        }
    }

    component StatusLabel: RowLayout {
        id: label
        property string symbol
        property string text
        spacing: 4

        SymbolIcon {
            Layout.preferredWidth: 10
            Layout.preferredHeight: 10
            Layout.alignment: Qt.AlignVCenter
            name: label.symbol
            color: LauncherPalette.secondaryText
        }
        Text {
            objectName: label.objectName + ".text"
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignVCenter
            text: label.text
            textFormat: Text.PlainText
            font.family: "monospace"
            font.pixelSize: 11
            color: LauncherPalette.secondaryText
            maximumLineCount: 1
            wrapMode: Text.NoWrap
            elide: Text.ElideMiddle
        }
    }
}
