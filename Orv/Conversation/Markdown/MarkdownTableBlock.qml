// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Orv.Conversation

// A table of MarkdownBlocks.
Item {
    id: table

    required property var block
    required property var style

    implicitHeight: tableView.implicitHeight + 2 * table.style.blockInset

    MarkdownTableView {
        id: tableView
        y: table.style.blockInset
        width: table.width
        headers: table.block.headers
        rows: table.block.rows
        headerFont: Markdown.font(table.style.tableFontSize, Font.DemiBold)
        cellFont: Markdown.font(table.style.tableFontSize)
        horizontalSpacing: table.style.tableHorizontalSpacing
        verticalSpacing: table.style.tableVerticalSpacing
        padding: table.style.tablePadding
        cornerRadius: table.style.tableCornerRadius
    }
}
