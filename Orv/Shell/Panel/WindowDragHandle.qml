// SPDX-License-Identifier: GPL-3.0-or-later
// The 14-point strip along the panel's top edge that moves the panel: the
// pointer drags it from press to release, also outside the window.
import QtQuick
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
        onHoveredChanged: {
            if (hover.hovered)
                tip.active = true
        }
    }

    // "Drag to move Orv" after 600 ms of rest, made at the first hover.
    // (Qt 6.4's Loader cannot make a component bound to this file: it loads
    // the tip's own file.)
    Loader {
        id: tip
        anchors.fill: parent
        active: false
        source: "DragHandleToolTip.qml"
        onLoaded: {
            const shown = tip.item as DragHandleToolTip
            shown.shown = Qt.binding(() => hover.hovered && !area.pressed)
        }
    }
}
