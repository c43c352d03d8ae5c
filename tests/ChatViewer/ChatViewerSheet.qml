// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Orv.ChatViewer
import Orv.ViewKit

// The sidebar beside the header, as the window lays them out, for the
// chat viewer's view tests and screenshots.
Rectangle {
    id: sheet

    required property ChatWorkspace workspace
    required property ChatWorkspaceService service

    color: LauncherPalette.regularMaterial

    ChatHistoryList {
        id: sidebar
        width: 260
        height: sheet.height
        workspace: sheet.workspace
        service: sheet.service
    }

    Rectangle {
        x: sidebar.width
        width: 1
        height: sheet.height
        color: LauncherPalette.separator
    }

    ChatViewerHeader {
        x: sidebar.width + 1
        width: sheet.width - x
        workspace: sheet.workspace
        service: sheet.service
    }
}
