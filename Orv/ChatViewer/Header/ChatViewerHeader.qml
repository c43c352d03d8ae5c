// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Orv.ChatViewer
import QtQuick.Layouts
import Orv.ViewKit

// The bar above the conversation: its title (its first message, or "New
// Chat with" its agent, or "New Chat") in the accent colour, and the
// new-chat control: with a conversation open a button for its agent, else
// the menu of the history's agents, else nothing. Ctrl+N starts a new chat
// as the button would, and with none open, with the agent "orv-claude" or
// the history's first.
Rectangle {
    id: header

    required property ChatWorkspace workspace
    required property ChatWorkspaceService service

    objectName: "orv.chatViewer.header"
    implicitWidth: 640
    implicitHeight: 52
    color: LauncherPalette.barMaterial

    ChatViewerHeaderState {
        id: headerState
        workspace: header.workspace
        service: header.service
    }

    Shortcut {
        sequence: "Ctrl+N"
        context: Qt.WindowShortcut
        onActivated: headerState.startNewChat()
    }

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 24
        anchors.rightMargin: 24
        anchors.topMargin: 14
        anchors.bottomMargin: 14
        spacing: 12

        Text {
            objectName: "orv.chatViewer.title"
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignVCenter
            text: headerState.title
            textFormat: Text.PlainText
            font.pixelSize: 17
            font.weight: Font.DemiBold
            color: LauncherPalette.accent
            maximumLineCount: 1
            wrapMode: Text.NoWrap
            elide: Text.ElideRight
        }

        NewChatButton {
            objectName: "orv.chatViewer.newChatButton"
            Layout.alignment: Qt.AlignVCenter
            visible: headerState.hasConversation
            toolTipText: "New chat with " + headerState.conversationAgentName + " (Ctrl+N)"
            onClicked: headerState.startNewChat()
        }

        NewChatMenuButton {
            id: menuButton
            Layout.alignment: Qt.AlignVCenter
            visible: !headerState.hasConversation && menuButton.agentCount > 0
            workspace: header.workspace
            service: header.service
        }
    }
}
