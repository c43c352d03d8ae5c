// SPDX-License-Identifier: GPL-3.0-or-later
// The dots' delegate reads the indicator's id; Qt 6.4's qmllint cannot follow
// it into a delegate (the bound component behaviour arrives with Qt 6.5).
// qmllint disable unqualified
import QtQuick
import QtQuick.Controls.Basic
import Orv.ViewKit
import Orv.Conversation

// Three dots under a reply that is still arriving; the highlight walks from
// dot to dot every 0.38 s on the engine's clock. The stepping stops while the
// dots are hidden, out of a window or, as the host says, scrolled out of
// sight, so an indicator nobody sees schedules nothing.
Row {
    id: dots

    // Whether the host shows the dots within its visible area.
    property bool inView: true
    // The index of the highlighted dot: 0, 1 or 2.
    readonly property int phase: ticker.phase

    objectName: "orv.chat.streamingDots"
    height: 10
    spacing: 4

    StreamingDotsTicker {
        id: ticker
        running: dots.inView && dots.visible && dots.Window.window !== null
    }

    Repeater {
        model: 3
        delegate: Rectangle {
            required property int index

            objectName: "orv.chat.streamingDots.dot"
            anchors.verticalCenter: parent.verticalCenter
            width: 4
            height: 4
            radius: 2
            color: LauncherPalette.secondaryText
            opacity: index === dots.phase ? 1.0 : 0.25
        }
    }
}
