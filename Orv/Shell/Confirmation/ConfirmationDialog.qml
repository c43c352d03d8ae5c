// SPDX-License-Identifier: GPL-3.0-or-later
// The content of ConfirmationWindow: a question and two buttons, "Cancel"
// first and focused, so neither Return nor Escape goes ahead by accident.
// Return presses the button that has the keyboard focus, and that button is
// drawn as the default one, so the user sees what Return will do.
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
    color: colors.window

    SystemPalette {
        id: colors
    }

    Keys.onEscapePressed: dialog.answered(false)

    // A button that Return and Enter press while it has the keyboard focus,
    // filled with the highlight colour then.
    component DialogButton: Button {
        id: button

        // Whether Return presses this button now.
        readonly property bool isDefault: button.activeFocus

        SystemPalette {
            id: buttonColors
        }

        Keys.onReturnPressed: button.clicked()
        Keys.onEnterPressed: button.clicked()

        contentItem: Text {
            text: button.text
            textFormat: Text.PlainText
            font: button.font
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            color: button.isDefault ? buttonColors.highlightedText : buttonColors.buttonText
        }
        background: Rectangle {
            implicitWidth: 96
            implicitHeight: 32
            radius: 5
            color: button.isDefault ? (button.down ? Qt.darker(buttonColors.highlight, 1.2)
                                                   : buttonColors.highlight)
                                    : (button.down ? buttonColors.mid : buttonColors.button)
            border.width: 1
            border.color: button.isDefault ? Qt.darker(buttonColors.highlight, 1.3) : buttonColors.mid
        }
    }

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
            color: colors.windowText
        }
        RowLayout {
            Layout.alignment: Qt.AlignRight
            spacing: 8

            DialogButton {
                objectName: "orv.confirmation.cancel"
                text: "Cancel"
                focus: true
                onClicked: dialog.answered(false)
            }
            DialogButton {
                objectName: "orv.confirmation.confirm"
                text: dialog.confirmTitle
                onClicked: dialog.answered(true)
            }
        }
    }
}
