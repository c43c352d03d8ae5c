// SPDX-License-Identifier: GPL-3.0-or-later
// The 14-point strip along the panel's top edge that moves the panel: the
// pointer drags it from press to release, also outside the window.
import QtQuick
import QtQuick.Controls.Basic
import Orv.Shell

Item {
    id: handle

    objectName: "orv.dragHandle"
    implicitHeight: 14

    PanelDragArea {
        id: area
        anchors.fill: parent
    }

    HoverHandler {
        id: hover
    }

    ToolTip.visible: hover.hovered && !area.pressed
    ToolTip.delay: 600
    ToolTip.text: qsTr("Drag to move Orv")
}
