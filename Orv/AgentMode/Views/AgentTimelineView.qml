// SPDX-License-Identifier: GPL-3.0-or-later
// The delegates and components read the view's ids; Qt 6.4's qmllint cannot
// follow an id into a component (the bound component behaviour arrives with
// Qt 6.5).
// qmllint disable unqualified
import QtQuick
import QtQuick.Controls.Basic
import Orv.ViewKit
import Orv.Conversation
import Orv.AgentMode

// The conversation of the active tab in the launcher's result list (the
// "agentTimeline" renderer): the model pill and a copy chip, the thinking
// and streaming rows, the events newest first, and the usage footer once
// the conversation cost something. Before the first prompt it shows the
// empty state. It is as tall as its content up to `maximumHeight` and
// scrolls beyond; nothing scrolls by itself. A change of the number of events
// or of the thinking state moves the layout with the timeline's spring: the
// view's height, the rows pushed down and the thinking row; anything else (a
// reply streaming in) changes it at once.
Item {
    id: view

    // The active-session result; its `rowData` is an `agentTimelineRowData`
    // holding the AgentSession.
    required property var result
    required property bool selected
    // The most the timeline takes before it scrolls: the result list's cap
    // with the conversation tabs shown.
    property real maximumHeight: 520 - 62 - 12 - 31

    readonly property bool isTimelineResult: result !== undefined && result !== null
                                             && result.rendererKey === "agentTimeline"
    readonly property QtObject session: isTimelineResult && !!result.rowData
                                        && result.rowData.kind === "agentTimeline"
                                        ? result.rowData.session : null
    readonly property bool scrolls: list.contentHeight > maximumHeight
    // The height the content asks for; `implicitHeight` follows it.
    readonly property real contentTargetHeight: isTimelineResult
                                                ? Math.min(list.contentHeight, maximumHeight) : 0
    // Whether the height follows with the spring: from a change of the
    // number of events or of the thinking state until the spring rests.
    property bool springing: false
    // What the spring is keyed to.
    readonly property int eventCount: timeline.eventCount
    readonly property bool thinking: timeline.isThinking
    // Set once built, so the first state shows as it is.
    property bool built: false

    objectName: "orv.agent.timeline"
    width: parent ? parent.width : implicitWidth
    implicitWidth: 680
    implicitHeight: contentTargetHeight
    visible: isTimelineResult

    onEventCountChanged: if (built) springing = true
    onThinkingChanged: if (built) springing = true
    Component.onCompleted: built = true

    Behavior on implicitHeight {
        enabled: view.springing
        TimelineSpring {
            onRunningChanged: if (!running) view.springing = false
        }
    }

    AgentTimelineModel {
        id: timeline
        session: view.session
    }

    ListView {
        id: list
        objectName: "orv.agent.timeline.list"
        anchors.fill: parent
        model: view.isTimelineResult && !timeline.isTimelineEmpty ? timeline : null
        interactive: view.scrolls
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        // Rows come in only with new events: those below move down with the
        // spring and the newest fades in (its delegate's own animation). An
        // add transition would lose rows inserted in one turn, as a tool's
        // events come: the view leaves such a row where it was added, under
        // the newest one.
        displaced: Transition {
            TimelineSpring { property: "y" }
        }
        ScrollBar.vertical: ScrollBar {
            objectName: "orv.agent.timeline.scrollBar"
            policy: view.scrolls ? ScrollBar.AsNeeded : ScrollBar.AlwaysOff
        }

        header: Column {
            x: 14
            width: list.width - 28
            topPadding: 12
            Loader {
                width: parent.width
                sourceComponent: timeline.isTimelineEmpty ? emptyState : timelineHead
            }
        }

        delegate: Item {
            id: slot
            required property var event
            required property var matchingToolResult
            width: list.width
            height: row.height
            // Rows of the first showing are there at once.
            TimelineSpring on opacity { from: 0; to: 1; epsilon: 0.01; running: view.built }
            TimelineRowView {
                id: row
                x: 14
                width: list.width - 28
                event: slot.event
                matchingToolResult: slot.matchingToolResult
            }
        }

        footer: Item {
            width: list.width
            height: usage.implicitHeight + 12
            Loader {
                id: usage
                x: 14
                width: parent.width - 28
                active: timeline.hasCost
                sourceComponent: usageFooter
            }
        }
    }

    component ModelPill: Rectangle {
        objectName: "orv.agent.timeline.modelPill"
        width: pillRow.implicitWidth + 14
        height: pillRow.implicitHeight + 6
        radius: 4
        color: LauncherPalette.quaternaryFill
        Row {
            id: pillRow
            x: 7
            y: 3
            spacing: 5
            SymbolIcon {
                anchors.verticalCenter: parent.verticalCenter
                width: 10
                height: 10
                name: "cpu"
                color: LauncherPalette.secondaryText
            }
            Text {
                objectName: "orv.agent.timeline.modelName"
                anchors.verticalCenter: parent.verticalCenter
                text: timeline.modelName
                textFormat: Text.PlainText
                font: Markdown.font(10, Font.Medium)
                color: LauncherPalette.secondaryText
            }
        }
    }

    Component {
        id: emptyState
        Column {
            spacing: 8
            ModelPill {}
            Row {
                spacing: 8
                SymbolIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    width: 14
                    height: 14
                    name: "sparkles"
                    color: LauncherPalette.secondaryText
                }
                Text {
                    objectName: "orv.agent.timeline.empty"
                    anchors.verticalCenter: parent.verticalCenter
                    text: "Type a prompt and press Enter to talk to " + timeline.agentName + "."
                    textFormat: Text.PlainText
                    font: Markdown.font(13)
                    color: LauncherPalette.secondaryText
                }
            }
        }
    }

    Component {
        id: timelineHead
        Column {
            Item {
                width: parent.width
                height: Math.max(pill.height, chip.height)
                ModelPill {
                    id: pill
                }
                CopyChip {
                    id: chip
                    objectName: "orv.agent.timeline.copy"
                    anchors.right: parent.right
                    anchors.verticalCenter: pill.verticalCenter
                    visible: timeline.eventCount > 0
                    help: qsTr("Copy entire conversation")
                    text: () => AgentTranscript.text(view.session)
                }
            }
            ThinkingRowView {
                width: parent.width
                visible: timeline.isThinking
                height: visible ? implicitHeight : 0
                clip: true
                Behavior on height {
                    TimelineSpring {}
                }
            }
            Loader {
                width: parent.width
                active: timeline.streamingText !== ""
                sourceComponent: StreamingAssistantRow {
                    text: timeline.streamingText
                }
            }
        }
    }

    Component {
        id: usageFooter
        Item {
            implicitHeight: badges.implicitHeight + 6
            Row {
                id: badges
                objectName: "orv.agent.timeline.usage"
                anchors.right: parent.right
                y: 6
                spacing: 8
                UsageBadge { symbol: "arrow.down.circle"; label: timeline.inputTokensText + " in" }
                UsageBadge { symbol: "arrow.up.circle"; label: timeline.outputTokensText + " out" }
                UsageBadge { symbol: "creditcard"; label: timeline.costText }
            }
        }
    }

    component UsageBadge: Row {
        id: badge
        property string symbol
        property string label
        objectName: "orv.agent.timeline.usageBadge"
        spacing: 3
        SymbolIcon {
            anchors.verticalCenter: parent.verticalCenter
            width: 9
            height: 9
            name: badge.symbol
            color: LauncherPalette.tertiaryText
        }
        Text {
            objectName: "orv.agent.timeline.usageText"
            anchors.verticalCenter: parent.verticalCenter
            text: badge.label
            textFormat: Text.PlainText
            font: Markdown.font(10, Font.Normal, true)
            color: LauncherPalette.tertiaryText
        }
    }
}
