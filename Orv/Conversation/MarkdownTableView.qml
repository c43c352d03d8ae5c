// SPDX-License-Identifier: GPL-3.0-or-later
// The delegates below read their enclosing view's ids and the model's
// index; Qt 6.4's qmllint cannot follow those into a delegate (the bound
// component behaviour that tells it so arrives with Qt 6.5).
// qmllint disable unqualified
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
            model: table.columnCount
            delegate: InlineMarkdownText {
                required property int index

                objectName: "orv.markdown.table.header"
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignLeft | Qt.AlignTop
                markdown: index < table.headers.length ? table.headers[index] : ""
                font: table.headerFont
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
            model: table.rows.length * table.columnCount
            delegate: InlineMarkdownText {
                required property int index
                readonly property var row: table.rows[Math.floor(index / table.columnCount)]
                readonly property int column: index % table.columnCount

                objectName: "orv.markdown.table.cell"
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignLeft | Qt.AlignTop
                markdown: column < row.length ? row[column] : ""
                font: table.cellFont
            }
        }
    }
}
