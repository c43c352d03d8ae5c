// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Orv.ChatViewer
import Orv.Conversation
import Orv.ViewKit

// The strip under the conversation: a row of markdown formatting buttons
// above the growing, live-styled prompt field with its prompt mark and,
// while anything is typed, the send button. Return, Ctrl+Return and the
// button send the trimmed text to the open conversation; the buttons and
// their shortcuts only put markers in the plain text. The bar never moves
// the keyboard focus itself.
Rectangle {
    id: bar

    required property ChatWorkspaceService service
    required property InputBarKeys keys
    // The typed text; it lives as long as the bar.
    property alias text: field.text
    // The field's height; the field writes it as its text grows.
    property alias inputHeight: field.dynamicHeight
    readonly property alias canSend: barState.canSend
    readonly property alias placeholderText: barState.placeholderText

    // Sends the trimmed text and empties the field; nothing when no
    // conversation is open or only white space is typed.
    function send() {
        const prompt = barState.prompt();
        if (prompt === "")
            return;
        field.text = "";
        barState.send(prompt);
    }

    // Wraps the selection (or the caret) in `marker` on both sides.
    function wrap(marker: string) {
        field.wrapSelection(marker, "");
    }

    // Puts `prefix` at the start of the selection's first line, or takes
    // it off.
    function toggleLinePrefix(prefix: string) {
        field.toggleLinePrefix(prefix);
    }

    function run(action: int): bool {
        switch (action) {
        case InputBarKeys.Bold:
            bar.wrap("**");
            return true;
        case InputBarKeys.Italic:
            bar.wrap("_");
            return true;
        case InputBarKeys.Strikethrough:
            bar.wrap("~~");
            return true;
        case InputBarKeys.InlineCode:
            bar.wrap("`");
            return true;
        case InputBarKeys.BulletList:
            bar.toggleLinePrefix("- ");
            return true;
        case InputBarKeys.NumberedList:
            bar.toggleLinePrefix("1. ");
            return true;
        case InputBarKeys.Send:
            if (sendButton.visible)
                bar.send();
            return sendButton.visible;
        default:
            return false;
        }
    }

    objectName: "orv.chatViewer.inputBar"
    implicitWidth: 640
    implicitHeight: column.implicitHeight
    color: LauncherPalette.thickMaterial

    ChatViewerInputBarState {
        id: barState
        service: bar.service
        text: field.text
    }

    ColumnLayout {
        id: column
        anchors.left: parent.left
        anchors.right: parent.right
        spacing: 0

        Rectangle {
            objectName: "orv.chatViewer.inputBar.toolbar"
            Layout.fillWidth: true
            implicitHeight: toolbar.implicitHeight + 12
            color: Qt.rgba(LauncherPalette.primaryText.r, LauncherPalette.primaryText.g,
                           LauncherPalette.primaryText.b, 0.03)

            RowLayout {
                id: toolbar
                anchors.fill: parent
                anchors.leftMargin: 12
                anchors.rightMargin: 12
                anchors.topMargin: 6
                anchors.bottomMargin: 6
                spacing: 2

                FormatButton {
                    objectName: "orv.chatViewer.inputBar.format.bold"
                    symbol: "bold"
                    toolTipText: "Bold (Ctrl+B)"
                    onClicked: bar.run(InputBarKeys.Bold)
                }
                FormatButton {
                    objectName: "orv.chatViewer.inputBar.format.italic"
                    symbol: "italic"
                    toolTipText: "Italic (Ctrl+I)"
                    onClicked: bar.run(InputBarKeys.Italic)
                }
                FormatButton {
                    objectName: "orv.chatViewer.inputBar.format.strikethrough"
                    symbol: "strikethrough"
                    toolTipText: "Strikethrough (Ctrl+Shift+X)"
                    onClicked: bar.run(InputBarKeys.Strikethrough)
                }
                FormatDivider {}
                FormatButton {
                    objectName: "orv.chatViewer.inputBar.format.code"
                    symbol: "chevron.left.forwardslash.chevron.right"
                    toolTipText: "Inline code (Ctrl+E)"
                    onClicked: bar.run(InputBarKeys.InlineCode)
                }
                FormatDivider {}
                FormatButton {
                    objectName: "orv.chatViewer.inputBar.format.bullets"
                    symbol: "list.bullet"
                    toolTipText: "Bullet list (Ctrl+Shift+8)"
                    onClicked: bar.run(InputBarKeys.BulletList)
                }
                FormatButton {
                    objectName: "orv.chatViewer.inputBar.format.numbers"
                    symbol: "list.number"
                    toolTipText: "Numbered list (Ctrl+Shift+7)"
                    onClicked: bar.run(InputBarKeys.NumberedList)
                }
                Item {
                    Layout.fillWidth: true
                }
            }

            Rectangle {
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                height: 0.5
                color: LauncherPalette.separator
                opacity: 0.45
            }
        }

        RowLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 18
            Layout.rightMargin: 18
            Layout.topMargin: 10
            Layout.bottomMargin: 10
            spacing: 10

            Text {
                objectName: "orv.chatViewer.inputBar.promptMark"
                Layout.alignment: Qt.AlignTop
                // On the first line's baseline: the field's text starts 6
                // below its top.
                Layout.topMargin: 6 + fieldMetrics.ascent - promptMetrics.ascent
                text: "\u203A"
                font: promptMetrics.font
                color: LauncherPalette.secondaryText
            }

            MarkdownTextView {
                id: field
                objectName: "orv.chatViewer.inputBar.field"
                Layout.fillWidth: true
                Layout.preferredHeight: field.dynamicHeight
                Layout.alignment: Qt.AlignTop
                dynamicHeight: 26
                minHeight: 24
                maxHeight: 220
                baseFont: fieldMetrics.font
                placeholder: barState.placeholderText
                onSubmitted: bar.send()
                onKeyPressed: event => {
                    if (bar.run(bar.keys.actionFor(event.key, event.modifiers,
                                                   event.nativeScanCode)))
                        event.accepted = true;
                }
            }

            ToolButton {
                id: sendButton
                objectName: "orv.chatViewer.inputBar.send"
                Layout.alignment: Qt.AlignTop
                Layout.topMargin: 6 + fieldMetrics.ascent - 16
                implicitWidth: 20
                implicitHeight: 20
                padding: 0
                visible: field.text !== ""
                opacity: visible ? 1 : 0
                enabled: barState.canSend
                focusPolicy: Qt.NoFocus
                hoverEnabled: true
                ToolTip.visible: sendButton.hovered
                ToolTip.delay: 600
                ToolTip.text: "Send (Return or Ctrl+Return). Shift+Return for a newline."
                onClicked: bar.send()

                Behavior on opacity {
                    NumberAnimation {
                        duration: 120
                        easing.type: Easing.OutQuad
                    }
                }

                contentItem: SymbolIcon {
                    name: "arrow.up.circle.fill"
                    color: barState.canSend ? LauncherPalette.accent
                                            : Qt.rgba(LauncherPalette.secondaryText.r,
                                                      LauncherPalette.secondaryText.g,
                                                      LauncherPalette.secondaryText.b, 0.4)
                }
                background: Item {}
            }
        }
    }

    // The hairline along the top.
    Rectangle {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        height: 0.5
        color: LauncherPalette.separator
        opacity: 0.6
    }

    FontMetrics {
        id: fieldMetrics
        // 14 pixels on a 96 dpi screen: the field's styling sizes in points.
        font.pointSize: 10.5
    }

    FontMetrics {
        id: promptMetrics
        font.family: "monospace"
        font.pixelSize: 16
        font.weight: Font.Medium
    }
}
