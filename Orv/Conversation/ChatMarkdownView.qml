// SPDX-License-Identifier: GPL-3.0-or-later
// The delegates below read their enclosing view's ids and the model's
// index; Qt 6.4's qmllint cannot follow those into a delegate (the bound
// component behaviour that tells it so arrives with Qt 6.5).
// qmllint disable unqualified
import QtQuick
import QtQuick.Controls.Basic
import Orv.ViewKit
import Orv.Conversation

// One agent reply in the chat viewer, one view per block: larger type and
// more generous spacing than the launcher's MarkdownText, code in
// ChatCodeBlockView with its Copy button.
Column {
    id: view

    // The markdown text of the reply.
    required property string raw

    objectName: "orv.chat.markdown"
    width: parent ? parent.width : implicitWidth
    spacing: 8

    Repeater {
        // Blocks that stay keep their items while a reply streams in.
        model: MarkdownBlockModel {
            raw: view.raw
        }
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
                    objectName: "orv.chat.paragraph"
                    markdown: blockLoader.modelData.text
                    font: Markdown.font(14)
                    lineSpacing: 4
                }
            }
            Component {
                id: heading
                Item {
                    objectName: "orv.chat.heading"
                    readonly property real topInset: blockLoader.modelData.level <= 2 ? 6 : 2
                    implicitHeight: headingText.implicitHeight + topInset
                    InlineMarkdownText {
                        id: headingText
                        objectName: "orv.chat.heading.text"
                        y: parent.topInset
                        width: parent.width
                        markdown: blockLoader.modelData.text
                        font: Markdown.chatHeadingFont(blockLoader.modelData.level)
                    }
                }
            }
            Component {
                id: bullet
                Row {
                    objectName: "orv.chat.bullet"
                    leftPadding: blockLoader.modelData.depth * 16
                    spacing: 8
                    Text {
                        objectName: "orv.chat.bullet.marker"
                        width: 14
                        text: blockLoader.modelData.marker
                        textFormat: Text.PlainText
                        font: Markdown.font(14)
                        color: LauncherPalette.secondaryText
                    }
                    InlineMarkdownText {
                        objectName: "orv.chat.bullet.text"
                        width: blockLoader.width - parent.leftPadding - 14 - parent.spacing
                        markdown: blockLoader.modelData.text
                        font: Markdown.font(14)
                        lineSpacing: 3
                    }
                }
            }
            Component {
                id: codeBlock
                Item {
                    implicitHeight: codeView.implicitHeight + 4
                    ChatCodeBlockView {
                        id: codeView
                        y: 2
                        width: parent.width
                        code: blockLoader.modelData.code
                        language: blockLoader.modelData.language
                    }
                }
            }
            Component {
                id: tableBlock
                Item {
                    implicitHeight: tableView.implicitHeight + 4
                    MarkdownTableView {
                        id: tableView
                        y: 2
                        width: parent.width
                        headers: blockLoader.modelData.headers
                        rows: blockLoader.modelData.rows
                        headerFont: Markdown.font(13, Font.DemiBold)
                        cellFont: Markdown.font(13)
                        horizontalSpacing: 14
                        verticalSpacing: 6
                        padding: 10
                        cornerRadius: 8
                    }
                }
            }
            Component {
                id: quote
                Item {
                    objectName: "orv.chat.quote"
                    implicitHeight: quoteText.implicitHeight + 4
                    Rectangle {
                        objectName: "orv.chat.quote.bar"
                        y: 2
                        width: 3
                        height: parent.height - 4
                        color: Markdown.withOpacity(LauncherPalette.secondaryText, 0.4)
                    }
                    InlineMarkdownText {
                        id: quoteText
                        objectName: "orv.chat.quote.text"
                        x: 3 + 10
                        y: 2
                        width: parent.width - x
                        markdown: blockLoader.modelData.text
                        font: Markdown.font(14)
                        lineSpacing: 3
                        color: LauncherPalette.secondaryText
                    }
                }
            }
            Component {
                id: rule
                Item {
                    objectName: "orv.chat.rule"
                    implicitHeight: 1 + 12
                    Rectangle {
                        y: 6
                        width: parent.width
                        height: 1
                        color: LauncherPalette.separator
                    }
                }
            }
        }
    }
}
