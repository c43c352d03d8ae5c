// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Orv.ViewKit
import Orv.Conversation

// One table block as a grid: the header row, a divider and the body rows, on
// a faint rounded background. Rows of uneven length are squared up with
// empty cells, never cut.
Item {
    id: table

    // The header cells.
    required property var headers
    // The body rows, each a list of cells.
    required property var rows
    required property font headerFont
    required property font cellFont
    required property real horizontalSpacing
    // Space between rows; the divider counts as a row.
    required property real verticalSpacing
    // Inset of the grid inside its background.
    required property real padding
    required property real cornerRadius

    readonly property int columnCount: Markdown.columnCount(headers, rows)
    // Every cell, squared up with empty ones, with its font: the delegates
    // draw from their entry alone.
    readonly property var headerCells: table.squaredUp([table.headers], table.headerFont)
    readonly property var bodyCells: table.squaredUp(table.rows, table.cellFont)

    function squaredUp(lines: var, font: font): var {
        const cells = []
        for (let line = 0; line < lines.length; ++line) {
            for (let column = 0; column < table.columnCount; ++column)
                cells.push({ text: column < lines[line].length ? lines[line][column] : "",
                             font: font })
        }
        return cells
    }

    objectName: "orv.markdown.table"
    implicitWidth: grid.implicitWidth + 2 * padding
    implicitHeight: grid.implicitHeight + 2 * padding

    Rectangle {
        anchors.fill: parent
        radius: table.cornerRadius
        color: Markdown.atOpacity(LauncherPalette.primaryText, 0.04)
        border.width: 0.5
        border.color: Markdown.atOpacity(LauncherPalette.primaryText, 0.08)
    }

    GridLayout {
        id: grid

        anchors.fill: parent
        anchors.margins: table.padding
        columns: Math.max(1, table.columnCount)
        columnSpacing: table.horizontalSpacing
        rowSpacing: table.verticalSpacing

        Repeater {
            model: table.headerCells
            delegate: InlineMarkdownText {
                id: header

                required property var modelData

                objectName: "orv.markdown.table.header"
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignLeft | Qt.AlignTop
                markdown: header.modelData.text
                font: header.modelData.font
                selectByMouse: false
            }
        }

        Rectangle {
            objectName: "orv.markdown.table.divider"
            Layout.columnSpan: Math.max(1, table.columnCount)
            Layout.fillWidth: true
            Layout.preferredHeight: 1
            color: LauncherPalette.separator
        }

        Repeater {
            model: table.bodyCells
            delegate: InlineMarkdownText {
                id: cell

                required property var modelData

                objectName: "orv.markdown.table.cell"
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignLeft | Qt.AlignTop
                markdown: cell.modelData.text
                font: cell.modelData.font
            }
        }
    }
}
