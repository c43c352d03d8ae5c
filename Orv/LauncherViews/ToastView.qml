// SPDX-License-Identifier: GPL-3.0-or-later
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Orv.ViewKit

// The launcher's toast: a symbol and a short text, white on an accent
// capsule with a soft shadow.
Item {
    id: toastView

    // The toast, a launcherToast.
    required property var toast

    objectName: "orv.toast"
    implicitWidth: capsule.width
    implicitHeight: capsule.height
    Accessible.role: Accessible.StaticText
    Accessible.name: toastView.toast ? toastView.toast.text : ""

    // The shadow: black at 0.22, 2 down, spread over about 6 points by rings
    // of falling opacity (Qt Quick 6.4 has no blur effect of its own).
    Repeater {
        model: 6
        delegate: Rectangle {
            required property int index
            x: capsule.x - index
            y: capsule.y + 2 - index
            width: capsule.width + 2 * index
            height: capsule.height + 2 * index
            radius: height / 2
            color: "black"
            opacity: 0.22 / 6 * (1 - index / 6)
        }
    }

    Rectangle {
        id: capsule
        width: content.implicitWidth + 28
        height: content.implicitHeight + 16
        radius: height / 2
        color: LauncherPalette.accent
        border.width: 0.5
        border.color: Qt.rgba(1, 1, 1, 0.18)

        Row {
            id: content
            anchors.centerIn: capsule
            spacing: 7

            SymbolIcon {
                objectName: "orv.toast.symbol"
                anchors.verticalCenter: content.verticalCenter
                width: 13
                height: 13
                name: toastView.toast ? toastView.toast.systemImage : ""
                color: "white"
            }
            Label {
                objectName: "orv.toast.text"
                anchors.verticalCenter: content.verticalCenter
                text: toastView.toast ? toastView.toast.text : ""
                textFormat: Text.PlainText
                maximumLineCount: 1
                font.pixelSize: 12
                font.weight: Font.Medium
                color: "white"
            }
        }
    }
}
