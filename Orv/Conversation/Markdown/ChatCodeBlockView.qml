// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls.Basic
import Orv.ViewKit
import Orv.Conversation

// One fenced code block of a chat reply: a header with the language and a
// Copy button, a faint divider, and the code, which scrolls sideways instead
// of wrapping. The panel grows with the number of lines.
Item {
    id: panel

    // The code, exactly as parsed.
    required property string code
    // The text behind the opening fence; undefined for none.
    property var language

    // True from a press of Copy until 1.6 s later.
    readonly property bool copied: copier.copied

    // The copy button's action.
    function copyCode() {
        copier.copyCode()
    }

    objectName: "orv.chat.codeBlock"
    width: parent ? parent.width : implicitWidth
    implicitWidth: Math.max(header.implicitWidth, codeText.implicitWidth + 28)
    implicitHeight: content.implicitHeight

    CodeBlockCopier {
        id: copier
        code: panel.code
    }

    Rectangle {
        id: background
        anchors.fill: parent
        radius: 8
        color: LauncherPalette.underPageBackground
    }

    Column {
        id: content
        width: parent.width

        Item {
            id: header
            width: parent.width
            implicitWidth: label.implicitWidth + copyButton.implicitWidth + 24 + 8
            implicitHeight: Math.max(label.implicitHeight, copyButton.implicitHeight) + 12

            Text {
                id: label
                objectName: "orv.chat.codeBlock.language"
                x: 12
                anchors.verticalCenter: parent.verticalCenter
                text: panel.language !== undefined && panel.language !== null ? panel.language : qsTr("code")
                textFormat: Text.PlainText
                font: Markdown.font(11, Font.Medium, true)
                color: LauncherPalette.secondaryText
            }

            AbstractButton {
                id: copyButton
                objectName: "orv.chat.codeBlock.copy"
                anchors.right: parent.right
                anchors.rightMargin: 12
                anchors.verticalCenter: parent.verticalCenter
                leftPadding: 8
                rightPadding: 8
                topPadding: 3
                bottomPadding: 3
                hoverEnabled: false
                focusPolicy: Qt.NoFocus
                text: panel.copied ? qsTr("Copied") : qsTr("Copy")
                onClicked: panel.copyCode()

                property color tint: panel.copied ? LauncherPalette.accent
                                                           : LauncherPalette.secondaryText
                Behavior on tint {
                    ColorAnimation { duration: 150; easing.type: Easing.OutQuad }
                }

                contentItem: Row {
                    spacing: 4
                    SymbolIcon {
                        objectName: "orv.chat.codeBlock.copy.symbol"
                        anchors.verticalCenter: parent.verticalCenter
                        width: 10
                        height: 10
                        name: panel.copied ? "checkmark" : "doc.on.doc"
                        color: copyButton.tint
                    }
                    Text {
                        objectName: "orv.chat.codeBlock.copy.label"
                        anchors.verticalCenter: parent.verticalCenter
                        text: copyButton.text
                        textFormat: Text.PlainText
                        font: Markdown.font(11, Font.Medium)
                        color: copyButton.tint
                    }
                }
                background: Rectangle {
                    radius: 5
                    color: Markdown.atOpacity(LauncherPalette.primaryText, 0.06)
                    opacity: panel.copied ? 0 : 1
                    Behavior on opacity {
                        NumberAnimation { duration: 150; easing.type: Easing.OutQuad }
                    }
                }
            }
        }

        Rectangle {
            objectName: "orv.chat.codeBlock.divider"
            width: parent.width
            height: 1
            color: LauncherPalette.separator
            opacity: 0.6
        }

        Flickable {
            id: codeArea
            objectName: "orv.chat.codeBlock.scroll"
            width: parent.width
            height: codeText.implicitHeight + 24
            contentWidth: codeText.implicitWidth + 28
            contentHeight: height
            flickableDirection: Flickable.HorizontalFlick
            boundsBehavior: Flickable.StopAtBounds
            clip: true

            InlineMarkdownText {
                id: codeText
                objectName: "orv.chat.codeBlock.code"
                x: 14
                y: 12
                markdown: panel.code
                readsMarkdown: false
                wrapMode: TextEdit.NoWrap
                lineSpacing: 3
                font: Markdown.font(12.5, Font.Normal, true)
            }
        }
    }

    // The hairline border, inside the edge.
    Rectangle {
        anchors.fill: parent
        radius: 8
        color: "transparent"
        border.width: 0.5
        border.color: Markdown.withOpacity(LauncherPalette.separator, 0.6)
    }
}
