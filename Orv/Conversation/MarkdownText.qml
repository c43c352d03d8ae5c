// SPDX-License-Identifier: GPL-3.0-or-later
// The delegates below read their enclosing view's ids and the model's
// index; Qt 6.4's qmllint cannot follow those into a delegate (the bound
// component behaviour that tells it so arrives with Qt 6.5).
// qmllint disable unqualified
import QtQuick
import QtQuick.Controls.Basic
import Orv.ViewKit
import Orv.Conversation

// A markdown text drawn one view per block. Paragraphs, items and quotes take
// the surrounding `font` and `color`, which the streaming row sets.
Column {
    id: view

    // The markdown text to draw.
    required property string raw
    // The surrounding font and colour of plain text.
    property font font: Markdown.font(13)
    property color color: LauncherPalette.primaryText

    objectName: "orv.markdown.text"
    width: parent ? parent.width : implicitWidth
    spacing: 6

    Repeater {
        model: Markdown.blocks(view.raw)
        delegate: Loader {
            id: blockLoader

            required property var modelData

            width: view.width
            sourceComponent: {
                switch (modelData.kind) {
                case "heading": return heading
                case "bullet": return bullet
                case "codeBlock": return codeBlock
                case "table": return tableBlock
                case "blockquote": return quote
                case "horizontalRule": return rule
                default: return paragraph
                }
            }

            Component {
                id: paragraph
                InlineMarkdownText {
                    objectName: "orv.markdown.paragraph"
                    markdown: blockLoader.modelData.text
                    font: view.font
                    color: view.color
                }
            }
            Component {
                id: heading
                Item {
                    objectName: "orv.markdown.heading"
                    implicitHeight: headingText.implicitHeight + topInset
                    readonly property real topInset: blockLoader.modelData.level <= 2 ? 4 : 1
                    InlineMarkdownText {
                        id: headingText
                        objectName: "orv.markdown.heading.text"
                        y: parent.topInset
                        width: parent.width
                        markdown: blockLoader.modelData.text
                        font: Markdown.headingFont(blockLoader.modelData.level)
                    }
                }
            }
            Component {
                id: bullet
                Row {
                    objectName: "orv.markdown.bullet"
                    leftPadding: blockLoader.modelData.depth * 14
                    spacing: 6
                    Text {
                        objectName: "orv.markdown.bullet.marker"
                        width: 14
                        text: blockLoader.modelData.marker
                        textFormat: Text.PlainText
                        font: view.font
                        color: LauncherPalette.secondaryText
                    }
                    InlineMarkdownText {
                        objectName: "orv.markdown.bullet.text"
                        width: blockLoader.width - parent.leftPadding - 14 - parent.spacing
                        markdown: blockLoader.modelData.text
                        font: view.font
                        color: view.color
                    }
                }
            }
            Component {
                id: codeBlock
                Rectangle {
                    objectName: "orv.markdown.code"
                    implicitHeight: codeText.implicitHeight + 16
                    radius: 4
                    color: LauncherPalette.quaternaryFill
                    InlineMarkdownText {
                        id: codeText
                        objectName: "orv.markdown.code.text"
                        x: 8
                        y: 8
                        width: parent.width - 16
                        markdown: blockLoader.modelData.code
                        readsMarkdown: false
                        font: Markdown.font(11, Font.Normal, true)
                    }
                }
            }
            Component {
                id: tableBlock
                MarkdownTableView {
                    headers: blockLoader.modelData.headers
                    rows: blockLoader.modelData.rows
                    headerFont: Markdown.font(12, Font.DemiBold)
                    cellFont: Markdown.font(12)
                    horizontalSpacing: 12
                    verticalSpacing: 5
                    padding: 8
                    cornerRadius: 6
                }
            }
            Component {
                id: quote
                Item {
                    objectName: "orv.markdown.quote"
                    implicitHeight: quoteText.implicitHeight + 4
                    Rectangle {
                        objectName: "orv.markdown.quote.bar"
                        y: 2
                        width: 2
                        height: parent.height - 4
                        color: Markdown.withOpacity(LauncherPalette.secondaryText, 0.4)
                    }
                    InlineMarkdownText {
                        id: quoteText
                        objectName: "orv.markdown.quote.text"
                        x: 2 + 8
                        y: 2
                        width: parent.width - x
                        markdown: blockLoader.modelData.text
                        font: view.font
                        color: LauncherPalette.secondaryText
                    }
                }
            }
            Component {
                id: rule
                Item {
                    objectName: "orv.markdown.rule"
                    implicitHeight: 1 + 8
                    Rectangle {
                        y: 4
                        width: parent.width
                        height: 1
                        color: LauncherPalette.separator
                    }
                }
            }
        }
    }
}
