// SPDX-License-Identifier: GPL-3.0-or-later
// The content components read the row's id; Qt 6.4's qmllint cannot follow an
// id into a component (the bound component behaviour arrives with Qt 6.5).
// qmllint disable unqualified
import QtQuick
import Orv.ViewKit
import Orv.Conversation

// One event of the agent timeline: its marker in the 16-point column on the
// rail, and its content beside it. The session's start and the run's end
// are one short line each; the user's prompt is labelled "You"; assistant
// text is selectable markdown with a copy chip; a tool use is the tool-use
// row with its result; a result no tool use claimed shows its first eight
// lines. Every text from the conversation is shown as typed, only assistant
// text is read as markdown.
TimelineRowLayout {
    id: row

    // The event (a map as agentEventMap gives it: "kind" and its fields).
    required property var event
    // For a tool use, the answering tool result (an event map); undefined
    // while none is known and for every other event.
    property var matchingToolResult

    readonly property string kind: event ? event.kind : ""
    readonly property color red: LauncherPalette.tintColor("red")

    objectName: "orv.timeline.row"

    marker: Loader {
        objectName: "orv.timeline.row.marker"
        x: (16 - width) / 2
        sourceComponent: row.kind === "sessionInit" || row.kind === "completion" ? symbolMarker
                                                                                  : dotMarker
    }

    Component {
        id: dotMarker
        Rectangle {
            objectName: "orv.timeline.row.dot"
            width: 6
            height: 6
            radius: 3
            color: row.kind === "streamError" ? row.red : LauncherPalette.accent
        }
    }
    Component {
        id: symbolMarker
        SymbolIcon {
            objectName: "orv.timeline.row.symbol"
            width: 10
            height: 10
            name: row.kind === "completion" ? "clock" : "gearshape"
            color: LauncherPalette.tertiaryText
        }
    }

    Loader {
        objectName: "orv.timeline.row.content"
        width: row.contentWidth
        sourceComponent: {
            switch (row.kind) {
            case "sessionInit": return sessionLine
            case "userMessage": return userMessage
            case "assistantText": return assistantText
            case "toolUse": return toolUse
            case "toolResult": return toolResult
            case "completion": return completionLine
            case "streamError": return streamError
            default: return null
            }
        }
    }

    Component {
        id: sessionLine
        Text {
            objectName: "orv.timeline.session"
            text: TimelineText.sessionLine(row.event)
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: Markdown.font(11, Font.Normal, true)
            color: LauncherPalette.tertiaryText
        }
    }

    Component {
        id: completionLine
        Text {
            objectName: "orv.timeline.completion"
            text: TimelineText.completionLine(row.event)
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: Markdown.font(11, Font.Normal, true)
            color: LauncherPalette.tertiaryText
        }
    }

    Component {
        id: userMessage
        Column {
            spacing: 2
            Text {
                objectName: "orv.timeline.user.label"
                text: qsTr("You")
                textFormat: Text.PlainText
                font: Markdown.font(11, Font.DemiBold)
                color: LauncherPalette.secondaryText
            }
            InlineMarkdownText {
                objectName: "orv.timeline.user.text"
                width: row.contentWidth
                markdown: row.event.text
                readsMarkdown: false
                font: Markdown.font(13)
                color: LauncherPalette.primaryText
            }
        }
    }

    Component {
        id: assistantText
        AssistantTextBlock {
            width: row.contentWidth
            text: row.event.text
        }
    }

    Component {
        id: toolUse
        ToolUseRowView {
            width: row.contentWidth
            toolName: row.event.name
            inputJSON: row.event.inputJSON
            result: row.matchingToolResult
        }
    }

    Component {
        id: toolResult
        // The output's first eight laid-out lines, a cut marked "…".
        ClippedOutputText {
            objectName: "orv.timeline.toolResult.clip"
            textObjectName: "orv.timeline.toolResult"
            width: row.contentWidth
            maximumLines: 8
            text: TimelineText.cutOutput(row.event.output, 8, "…")
            color: row.event.isError ? row.red : LauncherPalette.secondaryText
        }
    }

    Component {
        id: streamError
        InlineMarkdownText {
            objectName: "orv.timeline.streamError"
            width: row.contentWidth
            markdown: row.event.message
            readsMarkdown: false
            font: Markdown.font(12)
            color: row.red
        }
    }
}
