// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Orv.ViewKit

// One labelled line of an editor: the label in a 64 wide column, then a
// plain field on a faint rounded face. The field follows `text`; what the
// user types goes out as `edited`, and the model answers with the new text.
RowLayout {
    id: row

    // The label before the field.
    required property string label
    // The field's text and the hint it shows while empty.
    required property string text
    property string placeholder: ""
    // Code (a trigger, a keyword, an address) is typed in monospaced type.
    property bool monospaced: false
    readonly property alias field: field

    signal edited(string text)

    spacing: 12

    Text {
        Layout.preferredWidth: 64
        Layout.alignment: Qt.AlignBaseline
        text: row.label
        textFormat: Text.PlainText
        font.pixelSize: 11
        font.weight: Font.Medium
        color: LauncherPalette.secondaryText
    }

    TextField {
        id: field
        objectName: row.objectName + ".field"
        Layout.fillWidth: true
        Layout.alignment: Qt.AlignBaseline
        leftPadding: 8
        rightPadding: 8
        topPadding: 4
        bottomPadding: 4
        font.pixelSize: 12
        placeholderText: row.placeholder
        placeholderTextColor: LauncherPalette.tertiaryText
        color: LauncherPalette.primaryText
        selectionColor: LauncherPalette.selectionFill
        selectedTextColor: LauncherPalette.primaryText
        Accessible.name: row.label
        text: row.text
        onTextEdited: row.edited(field.text)
        Binding on font.family {
            when: row.monospaced
            value: "monospace"
        }
        background: Rectangle {
            radius: 5
            color: Qt.rgba(LauncherPalette.primaryText.r, LauncherPalette.primaryText.g,
                           LauncherPalette.primaryText.b, 0.06)
            border.width: field.activeFocus ? 1 : 0
            border.color: LauncherPalette.selectionStroke
        }
    }
}
