// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls.Basic
import Orv.TextExpansion
import Orv.ViewKit

// The snippet editor, above the list for a new snippet or in place of a
// row: "Name", "Trigger" and a multi-line "Body" between 60 and 140 high,
// over the model's fields. Return in the body starts a new line; in the
// name or the trigger it saves when Save is on.
EntryEditor {
    id: editor

    // The pane's model, whose fields the editor shows.
    required property SnippetsPaneModel snippets

    model: editor.snippets

    objectName: "orv.snippets.editor"
    Component.onCompleted: nameField.field.forceActiveFocus()

    EditorField {
        id: nameField
        objectName: "orv.snippets.editor.name"
        width: editor.width
        label: "Name"
        placeholder: "Email signature"
        text: editor.snippets.name
        onEdited: text => editor.snippets.name = text
    }

    EditorField {
        objectName: "orv.snippets.editor.trigger"
        width: editor.width
        label: "Trigger"
        placeholder: ";sig (optional)"
        monospaced: true
        text: editor.snippets.trigger
        onEdited: text => editor.snippets.trigger = text
    }

    Column {
        width: editor.width
        spacing: 4

        Text {
            text: "Body"
            textFormat: Text.PlainText
            font.pixelSize: 11
            font.weight: Font.Medium
            color: LauncherPalette.secondaryText
        }

        Rectangle {
            width: parent.width
            height: Math.max(60, Math.min(140, body.implicitHeight)) + 12
            radius: 5
            color: Qt.rgba(LauncherPalette.primaryText.r, LauncherPalette.primaryText.g,
                           LauncherPalette.primaryText.b, 0.06)
            border.width: body.activeFocus ? 1 : 0
            border.color: LauncherPalette.selectionStroke

            Flickable {
                id: bodyScroller
                x: 6
                y: 6
                width: parent.width - 12
                height: parent.height - 12
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                ScrollBar.vertical: ScrollBar {
                    policy: bodyScroller.contentHeight > bodyScroller.height
                            ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff
                }

                TextArea.flickable: TextArea {
                    id: body
                    objectName: "orv.snippets.editor.body"
                    padding: 0
                    wrapMode: TextEdit.Wrap
                    textFormat: TextEdit.PlainText
                    font.pixelSize: 12
                    font.family: "monospace"
                    color: LauncherPalette.primaryText
                    selectionColor: LauncherPalette.selectionFill
                    selectedTextColor: LauncherPalette.primaryText
                    Accessible.name: "Body"
                    background: null
                    text: editor.snippets.body
                    onTextChanged: {
                        if (body.text !== editor.snippets.body)
                            editor.snippets.body = body.text
                    }
                }
            }
        }
    }
}
