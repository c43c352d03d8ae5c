// SPDX-License-Identifier: GPL-3.0-or-later
// The content of ConfirmationWindow: a question and two buttons, "Cancel"
// first and focused, so neither Return nor Escape goes ahead by accident.
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts

Rectangle {
    id: dialog

    objectName: "orv.confirmation"

    // What the user is asked, as plain text.
    required property string question
    // The button that goes ahead ("Empty Trash").
    required property string confirmTitle

    // The user chose; `confirmed` when they went ahead.
    signal answered(bool confirmed)

    implicitWidth: 380
    implicitHeight: column.implicitHeight + 40
    width: implicitWidth
    height: implicitHeight
    color: palette.window

    SystemPalette {
        id: palette
    }

    Keys.onEscapePressed: dialog.answered(false)

    ColumnLayout {
        id: column
        x: 20
        y: 20
        width: dialog.width - 40
        spacing: 16

        Label {
            objectName: "orv.confirmation.question"
            Layout.fillWidth: true
            text: dialog.question
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.pixelSize: 14
            font.weight: Font.DemiBold
            color: palette.windowText
        }
        RowLayout {
            Layout.alignment: Qt.AlignRight
            spacing: 8

            Button {
                id: cancel
                objectName: "orv.confirmation.cancel"
                text: "Cancel"
                focus: true
                Keys.onReturnPressed: cancel.clicked()
                Keys.onEnterPressed: cancel.clicked()
                onClicked: dialog.answered(false)
            }
            Button {
                id: confirm
                objectName: "orv.confirmation.confirm"
                text: dialog.confirmTitle
                Keys.onReturnPressed: confirm.clicked()
                Keys.onEnterPressed: confirm.clicked()
                onClicked: dialog.answered(true)
            }
        }
    }
}
