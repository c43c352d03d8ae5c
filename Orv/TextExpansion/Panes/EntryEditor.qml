// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Layouts
import Orv.TextExpansion
import Orv.ViewKit

// The frame of an entry's editor, above the list or in place of a row: the
// fields it is given, then Cancel and Save. Save is on only while the
// model's `canSave` holds; Return in a one-line field saves then, and does
// nothing otherwise. Return never leaves the editor, so the panel under it
// never takes it for its own.
Column {
    id: editor

    // The list whose editor this is; its fields hold what is typed.
    required property InlineEditorListModel model
    // The fields, top to bottom.
    default property alias fields: fieldColumn.data

    // What Save and Return do.
    function submit() {
        if (editor.model.canSave)
            editor.model.save()
    }

    topPadding: 10
    bottomPadding: 10
    spacing: 8

    Keys.onReturnPressed: event => {
        editor.submit()
        event.accepted = true
    }
    Keys.onEnterPressed: event => {
        editor.submit()
        event.accepted = true
    }

    Column {
        id: fieldColumn
        width: editor.width
        spacing: 8
    }

    RowLayout {
        width: editor.width
        spacing: 8

        Item {
            Layout.fillWidth: true
        }

        SettingsButton {
            objectName: editor.objectName + ".cancel"
            text: "Cancel"
            onClicked: editor.model.cancel()
        }

        SettingsButton {
            objectName: editor.objectName + ".save"
            text: "Save"
            enabled: editor.model.canSave
            onClicked: editor.submit()
        }
    }
}
