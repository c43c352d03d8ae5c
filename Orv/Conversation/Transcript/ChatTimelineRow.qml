// SPDX-License-Identifier: GPL-3.0-or-later
// The content components below read the row's id; Qt 6.4's qmllint cannot
// follow an id into a component (the bound component behaviour that tells it
// so arrives with Qt 6.5).
// qmllint disable unqualified
import QtQuick
import QtQuick.Controls.Basic
import Orv.ViewKit
import Orv.Conversation

// One event of the chat viewer's transcript: a marker in a narrow gutter on
// a thin rail, and the event's content beside it. Rows stack without gaps, so
// the rails join into one line down the conversation. Everything drawn
// follows from the four inputs; every text from the conversation is shown as
// typed, only assistant text is read as markdown.
Item {
    id: row

    // The event (a map as agentEventMap gives it: "kind" and its fields).
    required property var event
    // For a tool use, the answering tool result (an event map); undefined
    // while none is known and for every other event.
    property var matchingToolResult
    // The label over assistant text.
    property string agentName
    // The assistant text is still arriving: the dots follow it.
    property bool isStreaming: false
    // Whether the host shows this row within its visible area; the dots
    // stop stepping while it does not.
    property bool inView: true

    readonly property string kind: event ? event.kind : ""
    readonly property color red: LauncherPalette.tintColor("red")

    // The first eight lines of a tool's output; more are never laid out.
    function firstLines(text) {
        return TimelineText.cutOutput(text, 8, "")
    }

    objectName: "orv.chat.timelineRow"
    width: parent ? parent.width : implicitWidth
    implicitHeight: content.height + 14

    // The rail, through the middle of the gutter.
    Rectangle {
        objectName: "orv.chat.timelineRow.rail"
        x: 6.5
        width: 1
        height: row.height
        color: Markdown.withOpacity(LauncherPalette.secondaryText, 0.16)
    }

    Loader {
        id: marker
        objectName: "orv.chat.timelineRow.marker"
        y: 6
        x: (14 - width) / 2
        sourceComponent: row.kind === "toolUse" ? wrenchMarker : dotMarker
    }

    Component {
        id: dotMarker
        Rectangle {
            objectName: "orv.chat.timelineRow.dot"
            width: 6
            height: 6
            radius: 3
            color: row.kind === "streamError" ? row.red : LauncherPalette.accent
        }
    }
    Component {
        id: wrenchMarker
        SymbolIcon {
            objectName: "orv.chat.timelineRow.wrench"
            width: 11
            height: 11
            name: "wrench.adjustable"
            color: LauncherPalette.tertiaryText
        }
    }

    Loader {
        id: content
        objectName: "orv.chat.timelineRow.content"
        x: 24
        width: row.width - 24
        sourceComponent: {
            switch (row.kind) {
            case "userMessage": return userMessage
            case "assistantText": return assistantText
            case "toolUse": return toolUse
            case "toolResult": return toolResult
            case "streamError": return streamError
            default: return null
            }
        }
    }

    Component {
        id: userMessage
        Column {
            spacing: 4
            Text {
                objectName: "orv.chat.user.label"
                text: qsTr("You")
                textFormat: Text.PlainText
                font: Markdown.font(11, Font.DemiBold)
                color: LauncherPalette.secondaryText
            }
            Rectangle {
                objectName: "orv.chat.user.bubble"
                width: parent.width
                height: message.implicitHeight + 18
                radius: 6
                color: Markdown.atOpacity(LauncherPalette.primaryText, 0.045)
                border.width: 0.5
                border.color: Markdown.atOpacity(LauncherPalette.primaryText, 0.07)

                InlineMarkdownText {
                    id: message
                    objectName: "orv.chat.user.text"
                    x: 12
                    y: 9
                    width: parent.width - 24
                    markdown: row.event.text
                    readsMarkdown: false
                    lineSpacing: 3
                    font: Markdown.font(14)
                }
            }
        }
    }

    Component {
        id: assistantText
        Column {
            spacing: 4
            Text {
                objectName: "orv.chat.assistant.label"
                width: parent.width
                text: row.agentName
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font: Markdown.font(11, Font.DemiBold)
                color: LauncherPalette.secondaryText
            }
            ChatMarkdownView {
                width: parent.width
                visible: raw !== ""
                raw: row.event.text
            }
            Loader {
                active: row.isStreaming
                visible: active
                sourceComponent: StreamingDots {
                    inView: row.inView
                }
            }
        }
    }

    Component {
        id: toolUse
        ToolUseRowView {
            width: parent ? parent.width : implicitWidth
            toolName: row.event.name
            inputJSON: row.event.inputJSON
            result: row.matchingToolResult
        }
    }

    Component {
        id: toolResult
        // The output's first eight laid-out lines, cut without a mark.
        ClippedOutputText {
            objectName: "orv.chat.toolResult.clip"
            textObjectName: "orv.chat.toolResult"
            width: parent ? parent.width : implicitWidth
            maximumLines: 8
            mark: ""
            text: row.firstLines(row.event.output)
            color: row.event.isError ? row.red : LauncherPalette.secondaryText
        }
    }

    Component {
        id: streamError
        InlineMarkdownText {
            objectName: "orv.chat.streamError"
            width: parent ? parent.width : implicitWidth
            markdown: row.event.message
            readsMarkdown: false
            font: Markdown.font(12)
            color: row.red
        }
    }
}
