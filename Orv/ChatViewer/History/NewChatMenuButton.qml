// SPDX-License-Identifier: GPL-3.0-or-later
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Orv.ChatViewer

// The "New chat" menu: the pencil, which opens one item per agent of the
// workspace's history (by display name, each once); choosing one starts a
// new chat with that agent. Without agents the menu has no items.
NewChatButton {
    id: button

    required property ChatWorkspace workspace
    required property ChatWorkspaceService service
    // How many agents the menu offers.
    readonly property int agentCount: agents.names.length

    objectName: "orv.chatViewer.newChatMenu"
    toolTipText: "New chat"
    onClicked: menu.popup(button, 0, button.height)

    NewChatAgents {
        id: agents
        workspace: button.workspace
        service: button.service
    }

    Menu {
        id: menu
        objectName: "orv.chatViewer.newChatMenu.menu"

        Instantiator {
            model: agents.names
            delegate: MenuItem {
                required property int index
                required property string modelData

                objectName: "orv.chatViewer.newChatMenu.item"
                text: modelData
                onTriggered: agents.newChat(index)
            }
            onObjectAdded: (index, object) => menu.insertItem(index, object)
            onObjectRemoved: (index, object) => menu.removeItem(object)
        }
    }
}
