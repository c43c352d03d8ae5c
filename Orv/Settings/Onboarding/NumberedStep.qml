// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Layouts
import Orv.ViewKit

// One numbered step of an instruction: the number on a tinted circle, then
// the title over the step's content (the children, 4 apart).
RowLayout {
    id: step

    required property int number
    required property string title
    default property alias content: body.data

    spacing: 10

    Rectangle {
        Layout.alignment: Qt.AlignTop
        Layout.preferredWidth: 18
        Layout.preferredHeight: 18
        radius: 9
        color: Qt.rgba(LauncherPalette.accent.r, LauncherPalette.accent.g,
                       LauncherPalette.accent.b, 0.18)

        Text {
            anchors.centerIn: parent
            text: String(step.number)
            textFormat: Text.PlainText
            font.pixelSize: 11
            font.weight: Font.DemiBold
            color: LauncherPalette.accent
        }
    }

    ColumnLayout {
        Layout.fillWidth: true
        Layout.alignment: Qt.AlignTop
        spacing: 6

        Text {
            text: step.title
            textFormat: Text.PlainText
            font.pixelSize: 13
            font.weight: Font.DemiBold
            color: LauncherPalette.primaryText
        }

        ColumnLayout {
            id: body
            Layout.fillWidth: true
            spacing: 4
        }
    }
}
