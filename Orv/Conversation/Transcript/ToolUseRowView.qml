// SPDX-License-Identifier: GPL-3.0-or-later
// The detail components read the row's id; Qt 6.4's qmllint cannot follow an
// id into a component (the bound component behaviour arrives with Qt 6.5).
// qmllint disable unqualified
import QtQuick
import Orv.ViewKit
import Orv.Conversation

// One tool call of a conversation: the tool's symbol and a summary of the
// call, running ("Reading notes.md…") until the result arrives, then past
// ("Read notes.md"). A click opens the detail when there is one: the call's
// main input and the tool's output, or the todo list a "TodoWrite" wrote,
// which opens by itself. Until its result arrives the row pulses between
// full and 0.55 opacity. What it shows comes from `ToolUseCall`; every text
// is shown as typed.
Rectangle {
    id: card

    // The tool's name.
    required property string toolName
    // The call's input as JSON text.
    property string inputJSON
    // The answering event (an event map); undefined while none is known.
    property var result
    // Whether the result has arrived.
    readonly property bool done: !call.running
    // Whether the detail shows; a click toggles it when there is one.
    property bool expanded: false
    // The opacity the pulse drives.
    property real pulseOpacity: 1.0
    readonly property color red: LauncherPalette.tintColor("red")

    // A task's font: semibold while in progress, struck through once done.
    function todoFont(status) {
        const font = Markdown.font(12, status === "inProgress" ? Font.DemiBold : Font.Normal)
        font.strikeout = status === "completed"
        return font
    }

    // What a click does.
    function toggle() {
        if (call.hasDetail)
            expanded = !expanded
    }

    objectName: "orv.chat.toolUse"
    width: parent ? parent.width : implicitWidth
    implicitWidth: header.implicitWidth + 16
    implicitHeight: column.implicitHeight + 16
    radius: 6
    color: LauncherPalette.quaternaryFill
    opacity: done ? 1.0 : pulseOpacity

    Component.onCompleted: {
        if (toolName === "TodoWrite")
            expanded = true
    }

    ToolUseCall {
        id: call
        toolName: card.toolName
        inputJSON: card.inputJSON
        result: card.result
    }

    SequentialAnimation {
        running: !card.done && card.visible
        loops: Animation.Infinite
        NumberAnimation {
            target: card
            property: "pulseOpacity"
            to: 0.55
            duration: 900
            easing.type: Easing.InOutQuad
        }
        NumberAnimation {
            target: card
            property: "pulseOpacity"
            to: 1.0
            duration: 900
            easing.type: Easing.InOutQuad
        }
    }

    // A click anywhere on the row counts, also on empty space.
    TapHandler {
        objectName: "orv.chat.toolUse.tap"
        onTapped: card.toggle()
    }

    Column {
        id: column
        x: 8
        y: 8
        width: card.width - 16
        spacing: 6

        Item {
            id: header
            width: parent.width
            implicitWidth: 14 + 8 + summary.implicitWidth + (chevron.visible ? 8 + chevron.width : 0)
            height: Math.max(summary.height, icon.height)

            SymbolIcon {
                id: icon
                objectName: "orv.chat.toolUse.icon"
                x: (14 - width) / 2
                anchors.verticalCenter: parent.verticalCenter
                width: 12
                height: 12
                name: call.icon
                color: LauncherPalette.secondaryText
            }
            Text {
                id: summary
                objectName: "orv.chat.toolUse.summary"
                x: 14 + 8
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - x - (chevron.visible ? chevron.width + 8 : 0)
                text: call.summary
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
                font: Markdown.font(13)
                color: call.isError ? card.red : LauncherPalette.primaryText
            }
            SymbolIcon {
                id: chevron
                objectName: "orv.chat.toolUse.chevron"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                visible: call.hasDetail
                width: 9
                height: 9
                name: card.expanded ? "chevron.up" : "chevron.down"
                color: LauncherPalette.tertiaryText
            }
        }

        Loader {
            objectName: "orv.chat.toolUse.detail"
            width: parent.width
            active: card.expanded && call.hasDetail
            visible: active
            sourceComponent: call.showsTodos ? todoList : inputAndOutput
        }
    }

    Component {
        id: todoList
        Column {
            spacing: 3
            Repeater {
                model: call.todos
                delegate: Row {
                    id: todo
                    required property var modelData
                    readonly property bool completed: modelData.status === "completed"
                    readonly property color tint: completed ? LauncherPalette.secondaryText
                                                            : LauncherPalette.primaryText
                    objectName: "orv.chat.toolUse.todo"
                    spacing: 6
                    Text {
                        objectName: "orv.chat.toolUse.todo.marker"
                        text: todo.modelData.marker
                        textFormat: Text.PlainText
                        font: Markdown.font(12)
                        color: todo.tint
                    }
                    Text {
                        objectName: "orv.chat.toolUse.todo.text"
                        width: column.width - x
                        text: todo.modelData.text
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        font: card.todoFont(todo.modelData.status)
                        color: todo.tint
                    }
                }
            }
        }
    }

    Component {
        id: inputAndOutput
        Column {
            spacing: 6
            InlineMarkdownText {
                objectName: "orv.chat.toolUse.input"
                width: column.width
                visible: call.hasInputDetail
                markdown: call.inputDetail
                readsMarkdown: false
                font: Markdown.font(11, Font.Normal, true)
                color: LauncherPalette.secondaryText
            }
            // The output's first 20 laid-out lines, a cut marked "…".
            ClippedOutputText {
                objectName: "orv.chat.toolUse.outputClip"
                textObjectName: "orv.chat.toolUse.output"
                width: column.width
                visible: call.output !== ""
                maximumLines: 20
                text: call.output
                color: call.isError ? card.red : LauncherPalette.secondaryText
            }
        }
    }
}
