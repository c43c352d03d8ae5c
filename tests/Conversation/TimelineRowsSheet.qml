// SPDX-License-Identifier: GPL-3.0-or-later
// The delegate reads the sheet's id; Qt 6.4's qmllint cannot follow it into a
// delegate (the bound component behaviour arrives with Qt 6.5).
// qmllint disable unqualified
import QtQuick
import Orv.ViewKit
import Orv.Conversation

// Timeline rows on the panel's background, for screenshots: the thinking and
// streaming rows, then one row per entry of `rows` ("event" and, for a tool
// use, "result").
Rectangle {
    id: sheet

    required property var rows
    property string streamingText: ""
    // How many of the rows go into the first column.
    property int firstColumnRows: rows.length / 2

    color: LauncherPalette.dark ? "#1e1e1e" : "#ffffff"
    implicitWidth: 2 * 500 + 3 * 16
    implicitHeight: Math.max(first.implicitHeight, second.implicitHeight) + 32

    // The rows in two columns, so the sheet fits on one screen.
    Column {
        id: first
        x: 16
        y: 16
        width: 500

        ThinkingRowView {
            width: first.width
        }
        StreamingAssistantRow {
            width: first.width
            text: sheet.streamingText
        }
        Repeater {
            model: sheet.rows.slice(0, sheet.firstColumnRows)
            delegate: EventRow {}
        }
    }
    Column {
        id: second
        x: 16 + 500 + 16
        y: 16
        width: 500

        Repeater {
            model: sheet.rows.slice(sheet.firstColumnRows)
            delegate: EventRow {}
        }
    }

    component EventRow: TimelineRowView {
        required property var modelData
        width: 500
        event: modelData.event
        matchingToolResult: modelData.result
    }
}
