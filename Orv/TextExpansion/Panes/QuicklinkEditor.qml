// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Orv.TextExpansion
import Orv.ViewKit

// The quicklink editor, above the list for a new quicklink or in place of a
// row: "Name", "Keyword" and "URL" over the model's fields, and under the
// URL what is wrong with it, when the model names something. There is no
// field for the symbol: a quicklink keeps the one it was made with.
EntryEditor {
    id: editor

    // The pane's model, whose fields the editor shows.
    required property QuicklinksPaneModel links

    model: editor.links

    objectName: "orv.quicklinks.editor"
    Component.onCompleted: nameField.field.forceActiveFocus()

    EditorField {
        id: nameField
        objectName: "orv.quicklinks.editor.name"
        width: editor.width
        label: "Name"
        placeholder: "GitHub Search"
        text: editor.links.name
        onEdited: text => editor.links.name = text
    }

    EditorField {
        objectName: "orv.quicklinks.editor.keyword"
        width: editor.width
        label: "Keyword"
        placeholder: "gh"
        monospaced: true
        text: editor.links.keyword
        onEdited: text => editor.links.keyword = text
    }

    EditorField {
        objectName: "orv.quicklinks.editor.url"
        width: editor.width
        label: "URL"
        placeholder: "https://github.com/search?q={argument}"
        monospaced: true
        text: editor.links.url
        onEdited: text => editor.links.url = text
    }

    // Why Save is off for an address the field shows whole but the user
    // may not notice is wrong; under the field, after its label's column.
    Text {
        objectName: "orv.quicklinks.editor.urlProblem"
        visible: text !== ""
        x: 76
        width: editor.width - x
        text: editor.links.urlProblem
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font.pixelSize: 11
        color: LauncherPalette.tintColor("red")
    }
}
