// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Orv.ViewKit

// One command of the Commands pane: its title over its id, and the field of
// its alias with a clear button. The row stores nothing itself: every edit
// goes out as `draftEdited`, Return as `submitted`, the clear button as
// `cleared`; the pane's model answers with the new `draft`.
//
// The row is 46 high, and the clear button's place is kept while it is
// hidden, so the field never moves under the pointer.
Item {
    id: row

    // The command's title and id, shown as plain text.
    required property string title
    required property string commandID
    // The text of the alias field.
    required property string draft

    signal draftEdited(string text)
    signal submitted()
    signal cleared()

    objectName: "orv.commandRow"
    implicitHeight: 46

    RowLayout {
        anchors.fill: row
        anchors.topMargin: 8
        anchors.bottomMargin: 8
        spacing: 12

        Column {
            Layout.alignment: Qt.AlignVCenter
            Layout.fillWidth: true
            Layout.rightMargin: 4 // with the spacing, at least 16 before the field
            spacing: 1

            Text {
                objectName: row.objectName + ".title"
                width: parent.width
                text: row.title
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font.pixelSize: 13
                font.weight: Font.Medium
                lineHeightMode: Text.FixedHeight
                lineHeight: 16
                color: LauncherPalette.primaryText
            }

            Text {
                objectName: row.objectName + ".id"
                width: parent.width
                text: row.commandID
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font.pixelSize: 10
                font.family: "monospace"
                lineHeightMode: Text.FixedHeight
                lineHeight: 13
                color: LauncherPalette.secondaryText
            }
        }

        TextField {
            id: field
            objectName: row.objectName + ".alias"
            Layout.alignment: Qt.AlignVCenter
            Layout.preferredWidth: 140
            leftPadding: 9
            rightPadding: 9
            topPadding: 4
            bottomPadding: 4
            font.pixelSize: 12
            horizontalAlignment: TextInput.AlignRight
            placeholderText: "Add alias"
            placeholderTextColor: LauncherPalette.tertiaryText
            color: LauncherPalette.primaryText
            selectionColor: LauncherPalette.selectionFill
            selectedTextColor: LauncherPalette.primaryText
            Accessible.name: "alias"
            // Follows the model; the user's typing goes to it and comes back.
            text: row.draft
            onTextEdited: row.draftEdited(field.text)
            onAccepted: row.submitted()
            background: Rectangle {
                radius: 5
                color: Qt.rgba(LauncherPalette.primaryText.r, LauncherPalette.primaryText.g,
                               LauncherPalette.primaryText.b, 0.06)
                border.width: field.activeFocus ? 1 : 0
                border.color: LauncherPalette.selectionStroke
            }
        }

        Item {
            Layout.alignment: Qt.AlignVCenter
            Layout.preferredWidth: 16
            Layout.preferredHeight: 16

            ToolButton {
                id: clearButton
                objectName: row.objectName + ".clear"
                anchors.fill: parent
                padding: 1
                flat: true
                visible: row.draft !== ""
                // The field keeps the keyboard.
                focusPolicy: Qt.NoFocus
                ToolTip.visible: clearButton.hovered
                ToolTip.delay: 600
                ToolTip.text: "Clear alias"
                Accessible.name: "Clear alias"
                onClicked: row.cleared()
                background: Item {}
                contentItem: SymbolIcon {
                    name: "xmark.circle.fill"
                    color: LauncherPalette.secondaryText
                }
            }
        }
    }
}
