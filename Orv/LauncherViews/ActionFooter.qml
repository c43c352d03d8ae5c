// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls.Basic
import Orv.ViewKit

// The bar under the results: the Return badge with the selected result's
// action and, when it has further actions, the Ctrl+K button that opens them.
Rectangle {
    id: footer

    // The title of what Return runs.
    required property string primaryActionTitle
    // Whether the selected result has further actions.
    required property bool hasActions

    // The Actions button was clicked.
    signal actionsTapped()

    implicitWidth: content.implicitWidth + 28
    implicitHeight: content.implicitHeight + 16
    color: LauncherPalette.footerFill

    Rectangle {
        width: footer.width
        height: 1
        color: LauncherPalette.separator
        opacity: 0.14
    }

    Row {
        id: content
        x: 14
        anchors.verticalCenter: footer.verticalCenter
        spacing: 14

        Row {
            id: primary
            anchors.verticalCenter: content.verticalCenter
            spacing: 6

            ShortcutBadge {
                anchors.verticalCenter: primary.verticalCenter
                modifiers: Qt.NoModifier
                key: Qt.Key_Return
            }
            Label {
                objectName: "orv.actionFooter.title"
                anchors.verticalCenter: primary.verticalCenter
                text: footer.primaryActionTitle
                textFormat: Text.PlainText
                maximumLineCount: 1
                font.pixelSize: 11
                color: LauncherPalette.secondaryText
            }
        }

        Rectangle {
            objectName: "orv.actionFooter.divider"
            anchors.verticalCenter: content.verticalCenter
            visible: footer.hasActions
            width: 1
            height: 12
            color: LauncherPalette.separator
            opacity: 0.4
        }

        AbstractButton {
            id: actionsButton
            objectName: "orv.actionFooter.actions"
            anchors.verticalCenter: content.verticalCenter
            visible: footer.hasActions
            focusPolicy: Qt.NoFocus
            implicitWidth: actionsButton.contentItem.implicitWidth
            implicitHeight: actionsButton.contentItem.implicitHeight
            Accessible.name: "Actions"
            ToolTip.visible: actionsButton.hovered
            ToolTip.delay: 600
            ToolTip.text: "Open the Action Panel"
            onClicked: footer.actionsTapped()

            contentItem: Row {
                spacing: 6

                Label {
                    objectName: "orv.actionFooter.shortcut"
                    anchors.verticalCenter: parent.verticalCenter
                    text: "Ctrl+K"
                    font.pixelSize: 11
                    font.weight: Font.DemiBold
                    color: LauncherPalette.secondaryText
                }
                Label {
                    anchors.verticalCenter: parent.verticalCenter
                    text: "Actions"
                    font.pixelSize: 11
                    color: LauncherPalette.secondaryText
                }
            }
        }
    }
}
