// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls.Basic
import Orv.ViewKit
import Orv.Conversation

// The scrolling conversation of one session. It keeps the newest row in view
// while the reader is within 80 points of the bottom; further up it leaves
// the position alone, counts the updates that arrive and offers a pill that
// scrolls back down. A host shows another session with a new view, which
// starts at the bottom.
Item {
    id: view

    // The AgentSession shown; read only.
    required property QtObject session
    // More than 80 points of content lie below the visible area.
    property bool scrolledAway: false
    // How many updates of the session arrived while scrolled away.
    property int newCount: 0
    // The pill is there: scrolled away with at least one update.
    readonly property bool pillShown: scrolledAway && newCount >= 1
    // How far the bottom of the content (its padding included) lies below
    // the visible area.
    readonly property real distanceFromBottom: list.originY + list.contentHeight
                                               + list.bottomMargin - list.contentY - list.height

    // The widest the column of rows grows, and the space around it.
    readonly property real columnWidth: Math.max(0, Math.min(740, width - 2 * 28))

    // Scrolls to the bottom anchor, eased out over `duration` ms, or at
    // once for 0; `clearsCount` sets the count to 0 once there. An animated
    // scroll starts when the current event-loop turn has made all its changes,
    // so it aims at the bottom of all of them; until it ends, the content
    // growing under it does not count as scrolling away.
    function scrollToBottom(duration, clearsCount) {
        if (duration <= 0) {
            stopScrolling()
            list.forceLayout()
            list.contentY = bottomContentY()
            // Building the rows near the end corrects the estimated length.
            list.forceLayout()
            list.contentY = bottomContentY()
            checkScroll()
            return
        }
        following = true
        scroller.duration = duration
        scroller.clearsCount = scroller.clearsCount || clearsCount
        Qt.callLater(startScrolling)
    }

    function startScrolling() {
        if (!following)
            return
        list.forceLayout()
        scroller.retargeting = true
        scroller.stop()
        scroller.retargeting = false
        scroller.from = list.contentY
        scroller.to = bottomContentY()
        scroller.start()
    }

    function stopScrolling() {
        scroller.stop()
        following = false
    }

    // The offset that shows the bottom anchor at the bottom edge.
    function bottomContentY() {
        const top = list.originY - list.topMargin
        return Math.max(top, list.originY + list.contentHeight + list.bottomMargin - list.height)
    }

    // The scrolled-away test, on every change of the list's geometry.
    function checkScroll() {
        if (following)
            return
        const away = distanceFromBottom > 80
        if (away !== scrolledAway) {
            scrolledAway = away
            if (!away)
                newCount = 0
        }
    }

    // A scroll to the bottom is under way: the content growing under it is
    // not the reader scrolling away.
    property bool following: false

    objectName: "orv.viewer.transcript"

    ChatTranscriptModel {
        id: rows
        session: view.session
        onSessionUpdated: {
            if (view.scrolledAway)
                view.newCount += 1
            else
                view.scrollToBottom(220, false)
        }
    }

    ListView {
        id: list
        objectName: "orv.viewer.transcript.list"
        anchors.fill: parent
        model: rows
        topMargin: 24
        bottomMargin: 20
        // The rows near the bottom are always built, so the distance to the
        // bottom is measured, not estimated, where it decides anything.
        cacheBuffer: 480
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        ScrollBar.vertical: ScrollBar {
            objectName: "orv.viewer.transcript.scrollBar"
        }

        delegate: Item {
            id: slot

            required property var event
            required property var matchingToolResult
            required property bool isStreaming
            required property string agentName

            width: ListView.view.width
            height: timelineRow.height

            ChatTimelineRow {
                id: timelineRow
                x: (slot.width - width) / 2
                width: view.columnWidth
                event: slot.event
                matchingToolResult: slot.matchingToolResult
                agentName: slot.agentName
                isStreaming: slot.isStreaming
                onScreen: !slot.isStreaming || (slot.y + slot.height > list.contentY
                                                && slot.y < list.contentY + list.height)
            }
        }

        // The bottom anchor.
        footer: Item {
            objectName: "orv.viewer.transcript.bottom"
            width: ListView.view ? ListView.view.width : 0
            height: 1
        }

        onContentYChanged: view.checkScroll()
        onContentHeightChanged: view.checkScroll()
        onOriginYChanged: view.checkScroll()
        onHeightChanged: {
            if (!view.placed && height > 0) {
                view.placed = true
                view.scrollToBottom(0, false)
            } else {
                view.checkScroll()
            }
        }
        // The reader takes over.
        onMovementStarted: view.stopScrolling()
    }

    // Whether the first scroll to the bottom has been made.
    property bool placed: false

    NumberAnimation {
        id: scroller

        // Set by the pill: the count goes to 0 when the scroll ends.
        property bool clearsCount: false
        // Stopped only to aim again.
        property bool retargeting: false

        target: list
        property: "contentY"
        easing.type: Easing.Bezier
        easing.bezierCurve: [0.0, 0.0, 0.58, 1.0, 1.0, 1.0]
        onStopped: {
            if (retargeting)
                return
            view.following = false
            if (clearsCount)
                view.newCount = 0
            clearsCount = false
            view.checkScroll()
        }
    }

    JumpToBottomPill {
        id: pill
        anchors.horizontalCenter: parent.horizontalCenter
        y: view.height - height - (view.pillShown ? 12 : 0)
        count: view.newCount
        opacity: view.pillShown ? 1 : 0
        visible: opacity > 0
        enabled: view.pillShown
        onClicked: view.scrollToBottom(280, true)

        Behavior on y {
            NumberAnimation {
                duration: 180
                easing.type: Easing.Bezier
                easing.bezierCurve: [0.42, 0.0, 0.58, 1.0, 1.0, 1.0]
            }
        }
        Behavior on opacity {
            NumberAnimation {
                duration: 180
                easing.type: Easing.Bezier
                easing.bezierCurve: [0.42, 0.0, 0.58, 1.0, 1.0, 1.0]
            }
        }
    }

    // The button that scrolls back down, with how many updates arrived.
    component JumpToBottomPill: AbstractButton {
        id: button

        // The number of updates shown.
        property int count: 0

        objectName: "orv.viewer.transcript.pill"
        leftPadding: 12
        rightPadding: 12
        topPadding: 7
        bottomPadding: 7
        hoverEnabled: false
        focusPolicy: Qt.NoFocus
        text: count === 1 ? qsTr("1 new message") : qsTr("%1 new messages").arg(String(count))

        contentItem: Row {
            spacing: 6
            SymbolIcon {
                objectName: "orv.viewer.transcript.pill.symbol"
                anchors.verticalCenter: parent.verticalCenter
                width: 11
                height: 11
                name: "arrow.down"
                color: LauncherPalette.primaryText
            }
            Text {
                objectName: "orv.viewer.transcript.pill.label"
                anchors.verticalCenter: parent.verticalCenter
                text: button.text
                textFormat: Text.PlainText
                font: Markdown.font(12, Font.Medium)
                color: LauncherPalette.primaryText
            }
        }

        background: Item {
            // A soft shadow, 2 points down: rings fading outwards.
            Repeater {
                model: 4
                delegate: Rectangle {
                    required property int index
                    x: -index * 2
                    y: 2 - index * 2
                    width: button.width + index * 4
                    height: button.height + index * 4
                    radius: height / 2
                    color: Qt.rgba(0, 0, 0, 0.05 - index * 0.01)
                }
            }
            Rectangle {
                anchors.fill: parent
                radius: height / 2
                color: LauncherPalette.regularMaterial
                border.width: 0.5
                border.color: Markdown.atOpacity(LauncherPalette.primaryText, 0.08)
            }
        }
    }
}
