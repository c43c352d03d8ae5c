// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls.Basic
import Orv.ViewKit

// A small on/off switch without a label, in the launcher's colours. A click
// gives it the keyboard (Space toggles it); a ring shows when it has it.
Switch {
    id: control

    padding: 0
    spacing: 0
    text: ""
    // The track is the whole control: it takes the clicks.
    implicitWidth: indicator.implicitWidth
    implicitHeight: indicator.implicitHeight

    indicator: Rectangle {
        objectName: control.objectName + ".track"
        implicitWidth: 32
        implicitHeight: 18
        x: control.leftPadding
        y: control.topPadding + (control.availableHeight - height) / 2
        radius: height / 2
        color: control.checked ? LauncherPalette.accent : LauncherPalette.quaternaryFill
        border.width: control.visualFocus ? 2 : 1
        border.color: control.visualFocus ? LauncherPalette.selectionStroke
                                          : LauncherPalette.panelStroke

        Rectangle {
            x: control.checked ? parent.width - width - 2 : 2
            anchors.verticalCenter: parent.verticalCenter
            width: 14
            height: 14
            radius: 7
            color: "white"
            border.width: 1
            border.color: Qt.rgba(0, 0, 0, 0.15)
            Behavior on x { NumberAnimation { duration: 120 } }
        }
    }

    contentItem: Item {}
}
