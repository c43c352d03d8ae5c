// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Orv.ChatViewer
import Orv.ViewKit

// The input bar at the foot of an empty transcript, as the window lays it
// out, for the bar's view tests and screenshots.
Rectangle {
    id: sheet

    required property ChatWorkspaceService service
    required property InputBarKeys keys

    color: LauncherPalette.regularMaterial

    ChatViewerInputBar {
        objectName: "orv.chatViewer.inputBar"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        service: sheet.service
        keys: sheet.keys
    }
}
