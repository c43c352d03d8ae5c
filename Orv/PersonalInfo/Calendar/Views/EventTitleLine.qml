// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Orv.ViewKit

// The event row's title line: "Cancelled" first for an event called off,
// then the title as wide as it is, cut short where the "Now" badge after it
// needs the room.
Item {
    id: line

    // The event's title, plain text.
    required property string title
    // Whether the event runs now (the badge shows).
    required property bool running
    // Whether the event is called off (the "Cancelled" badge leads).
    required property bool cancelled

    readonly property real leadRoom: cancelledBadge.visible ? cancelledBadge.implicitWidth + 6 : 0
    readonly property real badgeRoom: nowBadge.visible ? nowBadge.implicitWidth + 6 : 0

    implicitWidth: leadRoom + titleText.implicitWidth + badgeRoom
    implicitHeight: Math.max(titleText.implicitHeight, nowBadge.implicitHeight,
                             cancelledBadge.implicitHeight)

    CapsuleLabel {
        id: cancelledBadge

        objectName: "orv.calendar.cancelledBadge"
        anchors.verticalCenter: parent.verticalCenter
        width: implicitWidth
        visible: line.cancelled
        horizontalPadding: 5
        verticalPadding: 1
        fill: LauncherPalette.tintColor("red")
        label: "Cancelled"
        labelColor: "white"
        pixelSize: 9
        weight: Font.Bold
    }

    Text {
        id: titleText

        objectName: "orv.calendar.title"
        x: line.leadRoom
        anchors.verticalCenter: parent.verticalCenter
        width: Math.max(0, Math.min(implicitWidth, line.width - line.leadRoom - line.badgeRoom))
        text: line.title
        textFormat: Text.PlainText
        elide: Text.ElideRight
        maximumLineCount: 1
        font.pixelSize: 14
        font.weight: Font.DemiBold
        color: LauncherPalette.primaryText
    }

    CapsuleLabel {
        id: nowBadge

        objectName: "orv.calendar.nowBadge"
        x: titleText.x + titleText.width + 6
        anchors.verticalCenter: parent.verticalCenter
        width: implicitWidth
        visible: line.running
        horizontalPadding: 5
        verticalPadding: 1
        fill: LauncherPalette.tintColor("green")
        label: "Now"
        labelColor: "white"
        pixelSize: 9
        weight: Font.Bold
    }
}
