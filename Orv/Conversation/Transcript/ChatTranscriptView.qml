// SPDX-License-Identifier: GPL-3.0-or-later
// The delegates and the pill's inline component read the view's ids; Qt
// 6.4's qmllint cannot follow those into a delegate (the bound component
// behaviour that tells it so arrives with Qt 6.5).
// qmllint disable unqualified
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
    // A scroll to the bottom is under way: the content growing under it is
    // not the reader scrolling away.
    readonly property bool following: isFollowing()
    // The view keeps the bottom in view, through every correction of the
    // list's estimated length, until the reader scrolls.
    property bool pinned: true

    // The widest the column of rows grows, and the space around it.
    readonly property real columnWidth: Math.max(0, Math.min(740, width - 2 * 28))

    // An animated scroll waits for the end of the turn that asked for it.
    property bool scrollPending: false
    // The view itself is moving the list.
    property bool adjusting: false
    // The list has been shown at the bottom once; before that, the list's
    // own setting up moves it, not the reader.
    property bool placed: false
    // Where the view itself last put the list; anywhere else, the reader did.
    property real ownContentY: 0
    // Where the running scroll started.
    property real scrollStart: 0
    // How far the running scroll has come, eased: 0 to 1.
    property real scrollProgress: 0

    // Scrolls to the bottom anchor, eased out over `duration` ms; with
    // `clearsCount` the count goes to 0 once there. The scroll starts when the
    // turn that asked for it has made all its changes and follows the bottom
    // as the rows near it are built; until it ends, the content growing under
    // it is not the reader scrolling away.
    function scrollToBottom(duration, clearsCount) {
        scroller.clearsCount = scroller.clearsCount || clearsCount
        if (scroller.running)
            return
        scroller.duration = duration
        scrollPending = true
        // The linter of Qt 6.4 takes Qt.callLater for a property.
        Qt.callLater(startScrolling) // qmllint disable type
    }

    function startScrolling() {
        if (!scrollPending)
            return
        list.forceLayout()
        scrollStart = list.contentY
        scrollProgress = 0
        scroller.start()
        scrollPending = false
    }

    // The reader takes over: the scroll stops where it is.
    function stopScrolling() {
        scrollPending = false
        scroller.interrupted = true
        scroller.stop()
        scroller.interrupted = false
        pinned = false
    }

    // `following`, read afresh from the scroll.
    function isFollowing() {
        return scroller.running || scrollPending
    }

    // Shows the bottom anchor at the bottom edge at once.
    function snapToBottom() {
        if (list.height <= 0)
            return
        adjusting = true
        list.forceLayout()
        list.contentY = bottomContentY()
        // Building the rows near the end corrects the estimated length.
        list.forceLayout()
        list.contentY = bottomContentY()
        ownContentY = list.contentY
        adjusting = false
        pinned = true
        placed = true
        checkScroll()
    }

    // The offset that shows the bottom anchor at the bottom edge.
    function bottomContentY() {
        const top = list.originY - list.topMargin
        return Math.max(top, list.originY + list.contentHeight + list.bottomMargin - list.height)
    }

    // The scrolled-away test, on every change of the list's geometry; read
    // afresh, since the distance's own binding may not have caught up yet.
    function checkScroll() {
        if (isFollowing())
            return
        const distance = list.originY + list.contentHeight + list.bottomMargin
                         - list.contentY - list.height
        const away = distance > 80
        if (away !== scrolledAway) {
            scrolledAway = away
            if (!away)
                newCount = 0
        }
    }

    // Whether the reader moved the list from where the view put it.
    function movedByReader() {
        return Math.abs(list.contentY - ownContentY) > 0.5
    }

    function geometryChanged() {
        if (adjusting || isFollowing())
            return
        // A list that moves builds rows and changes its length before it
        // says that it moved.
        if (placed && movedByReader())
            pinned = false
        if (pinned)
            snapToBottom()
        else
            checkScroll()
    }

    onScrollProgressChanged: {
        if (!scroller.running)
            return
        adjusting = true
        list.contentY = scrollStart + (bottomContentY() - scrollStart) * scrollProgress
        ownContentY = list.contentY
        adjusting = false
    }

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
                inView: !slot.isStreaming || (slot.y + slot.height > list.contentY
                                                && slot.y < list.contentY + list.height)
            }
        }

        // The bottom anchor.
        footer: Item {
            objectName: "orv.viewer.transcript.bottom"
            width: ListView.view ? ListView.view.width : 0
            height: 1
        }

        onContentYChanged: {
            if (!view.placed || view.adjusting || view.isFollowing())
                return
            // Moved by the reader (or the scroll bar, or the wheel).
            if (view.movedByReader())
                view.pinned = false
            view.checkScroll()
        }
        onContentHeightChanged: view.geometryChanged()
        onOriginYChanged: view.geometryChanged()
        onHeightChanged: view.geometryChanged()
        onMovementStarted: view.stopScrolling()
    }

    // The eased scrolls: ease-out, 0.22 s to follow an update, 0.28 s from
    // the pill. They move a progress that places the list between where the
    // scroll started and the bottom as it stands at each frame.
    NumberAnimation {
        id: scroller

        // Set by the pill: the count goes to 0 when the scroll ends.
        property bool clearsCount: false
        // Stopped by the reader, not finished.
        property bool interrupted: false

        target: view
        property: "scrollProgress"
        from: 0
        to: 1
        easing.type: Easing.Bezier
        easing.bezierCurve: [0.0, 0.0, 0.58, 1.0, 1.0, 1.0]
        onStopped: {
            if (clearsCount)
                view.newCount = 0
            clearsCount = false
            if (interrupted)
                view.checkScroll()
            else
                view.snapToBottom()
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
            // Without a blur behind it, the material lies on the window's
            // own colour, so the rows under the pill do not show through.
            Rectangle {
                anchors.fill: parent
                radius: height / 2
                color: button.palette.window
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
