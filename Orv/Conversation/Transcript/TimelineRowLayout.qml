// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Orv.ViewKit
import Orv.Conversation

// The frame every row of the agent timeline shares: a 16-point marker column
// on the rail, 10 points of space, then the content, with 12 points below
// it. Rows stack without gaps, so the rails of consecutive rows join into one
// line; the 12 points are the space between rows.
Item {
    id: layout

    // The content, beside the marker column; it sets its own height.
    default property alias content: contentSlot.data
    // The marker, placed in the 16-point column; it centres itself there.
    property alias marker: markerSlot.data
    // How far the marker sits below the row's top.
    property real markerTop: 4

    // The width the content gets.
    readonly property real contentWidth: Math.max(0, width - contentSlot.x)

    width: parent ? parent.width : implicitWidth
    implicitWidth: 320
    implicitHeight: Math.max(markerSlot.y + markerSlot.childrenRect.height,
                             contentSlot.childrenRect.height + 12)

    // The rail, through the middle of the marker column.
    Rectangle {
        objectName: "orv.timeline.rail"
        x: 7.5
        width: 1
        height: layout.height
        color: Markdown.withOpacity(LauncherPalette.secondaryText, 0.18)
    }

    Item {
        id: markerSlot
        y: layout.markerTop
        width: 16
        height: childrenRect.height
    }

    Item {
        id: contentSlot
        x: 16 + 10
        width: layout.contentWidth
        height: childrenRect.height
    }
}
