// SPDX-License-Identifier: GPL-3.0-or-later
// Stand-in content of the launcher panel until the root view is hosted: the
// panel's rounded body with a search field bound to the model's query.
import QtQuick
import QtQuick.Controls.Basic
import Orv.Shell

Item {
    id: root

    required property var searchModel
    // Set by the window: a compositing manager runs, so translucency shows.
    property bool translucent: false
    // How much of the window's height the drawn panel takes, from the top.
    readonly property real panelHeight: panel.height

    SystemPalette {
        id: systemPalette
    }

    Rectangle {
        id: panel
        objectName: "orv.panel"
        width: root.width
        height: dragHandle.height + 64
        radius: PanelMetrics.cornerRadius
        color: Qt.rgba(systemPalette.window.r, systemPalette.window.g, systemPalette.window.b,
                       root.translucent ? 0.92 : 1)
        border.color: Qt.rgba(systemPalette.mid.r, systemPalette.mid.g, systemPalette.mid.b, 0.42)
        border.width: 1

        WindowDragHandle {
            id: dragHandle
            width: parent.width
        }

        TextInput {
            id: searchField
            objectName: "orv.searchField"
            anchors.fill: parent
            anchors.topMargin: dragHandle.height
            anchors.leftMargin: 20
            anchors.rightMargin: 20
            verticalAlignment: TextInput.AlignVCenter
            font.pixelSize: 22
            color: systemPalette.windowText
            focus: true
            text: root.searchModel.query
            onTextEdited: root.searchModel.query = text
        }
    }
}
