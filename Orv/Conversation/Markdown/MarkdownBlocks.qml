// SPDX-License-Identifier: GPL-3.0-or-later
pragma ComponentBehavior: Bound
import QtQuick
import Orv.ViewKit
import Orv.Conversation

// The block layout MarkdownText and ChatMarkdownView share: one item per
// block of `raw`, stacked, each drawn with the metrics below. The two views
// differ only in these values.
Column {
    id: blocks

    // The markdown text to draw.
    required property string raw
    // Prefix of every block's accessibility identifier ("orv.markdown").
    required property string namePrefix

    // Paragraphs, items and quotes.
    property font bodyFont: Markdown.font(13)
    property color bodyColor: LauncherPalette.primaryText
    // Extra space between the wrapped lines of paragraphs, of items and quotes.
    property real paragraphLineSpacing: 0
    property real itemLineSpacing: 0
    // Headings: the chat viewer's larger scale, and the space above levels
    // 1 and 2 and above the others.
    property bool chatHeadings: false
    property real largeHeadingInset: 4
    property real smallHeadingInset: 1
    // List items: indentation per depth, and the gap after the marker.
    property real bulletIndent: 14
    property real bulletSpacing: 6
    // Quotes: the bar's width and the gap between bar and text.
    property real quoteBarWidth: 2
    property real quoteGap: 8
    // Space above and below a rule's line.
    property real ruleMargin: 4
    // Code in ChatCodeBlockView with its Copy button, else on a faint inset.
    property bool codeWithCopy: false
    // Space above and below code blocks and tables.
    property real blockInset: 0
    // Tables.
    property real tableFontSize: 12
    property real tableHorizontalSpacing: 12
    property real tableVerticalSpacing: 5
    property real tablePadding: 8
    property real tableCornerRadius: 6

    width: parent ? parent.width : implicitWidth

    Repeater {
        // Blocks that stay keep their items while a reply streams in; a
        // changed block is handed to its item again.
        model: MarkdownBlockModel {
            raw: blocks.raw
        }
        delegate: MarkdownBlockItem {
            style: blocks
        }
    }
}
