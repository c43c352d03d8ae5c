// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Orv.ViewKit
import Orv.Conversation

// The reply while it streams in: the text received so far, read as markdown
// on every change, beside an accent dot that pulses between full and 0.45
// opacity (0.7 s each way). The pulse does not depend on the text, so a
// growing reply never restarts it.
TimelineRowLayout {
    id: row

    // The text received so far.
    required property string text
    // The dot's opacity.
    property real pulse: 1.0

    objectName: "orv.timeline.streaming"
    markerTop: 7

    SequentialAnimation {
        running: row.visible
        loops: Animation.Infinite
        NumberAnimation {
            target: row
            property: "pulse"
            to: 0.45
            duration: 700
            easing.type: Easing.InOutQuad
        }
        NumberAnimation {
            target: row
            property: "pulse"
            to: 1.0
            duration: 700
            easing.type: Easing.InOutQuad
        }
    }

    marker: Rectangle {
        objectName: "orv.timeline.streaming.dot"
        x: (16 - width) / 2
        width: 6
        height: 6
        radius: 3
        color: LauncherPalette.accent
        opacity: row.pulse
    }

    MarkdownText {
        objectName: "orv.timeline.streaming.text"
        width: row.contentWidth
        raw: row.text
        font: Markdown.font(13)
        color: LauncherPalette.primaryText
        // As the finished reply draws them, so nothing jumps when it lands.
        codeWithCopy: true
        blockInset: 2
    }
}
