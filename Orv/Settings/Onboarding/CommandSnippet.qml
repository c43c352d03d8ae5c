// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Orv.ViewKit

// One shell command to copy: the text, selectable, on one line, and a copy
// button that copies all of it however much shows. Never run.
Rectangle {
    id: snippet

    // The command, shown and copied unchanged.
    required property string command

    // The copy button was pressed.
    signal copyRequested(string command)

    implicitHeight: row.implicitHeight + 2 * 6
    radius: 6
    color: LauncherPalette.quaternaryFill

    RowLayout {
        id: row
        anchors.fill: snippet
        anchors.leftMargin: 10
        anchors.rightMargin: 10
        anchors.topMargin: 6
        anchors.bottomMargin: 6
        spacing: 8

        TextEdit {
            objectName: "orv.onboarding.snippet.text"
            Layout.fillWidth: true
            Layout.rightMargin: 6
            text: snippet.command
            textFormat: TextEdit.PlainText
            readOnly: true
            selectByMouse: true
            wrapMode: TextEdit.NoWrap
            clip: true
            font.family: "monospace"
            font.pixelSize: 12
            color: LauncherPalette.primaryText
            selectionColor: LauncherPalette.selectionFill
            selectedTextColor: LauncherPalette.primaryText
        }

        ToolButton {
            id: copy
            objectName: "orv.onboarding.snippet.copy"
            implicitWidth: 18
            implicitHeight: 18
            padding: 2
            flat: true
            focusPolicy: Qt.NoFocus
            ToolTip.visible: copy.hovered
            ToolTip.delay: 600
            ToolTip.text: "Copy"
            Accessible.name: "Copy"
            onClicked: snippet.copyRequested(snippet.command)
            background: Rectangle {
                radius: 4
                color: copy.down ? LauncherPalette.chipFill : "transparent"
            }
            contentItem: SymbolIcon {
                name: "doc.on.doc"
                color: LauncherPalette.secondaryText
            }
        }
    }
}
