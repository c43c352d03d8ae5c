// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Orv.ViewKit

// A small push button of the settings panes: an optional symbol before the
// title, 11 points, on a bordered rounded face; faded while it is off.
Button {
    id: button

    // A symbol before the title; none when empty.
    property string symbol: ""

    leftPadding: 8
    rightPadding: 8
    topPadding: 3
    bottomPadding: 3
    font.pixelSize: 11
    font.weight: Font.Medium
    opacity: button.enabled ? 1 : 0.45

    background: Rectangle {
        implicitHeight: 20
        radius: 5
        color: button.down ? LauncherPalette.chipStroke : LauncherPalette.chipFill
        border.width: button.visualFocus ? 2 : 1
        border.color: button.visualFocus ? LauncherPalette.selectionStroke
                                         : LauncherPalette.chipStroke
    }

    contentItem: RowLayout {
        spacing: 4

        SymbolIcon {
            Layout.alignment: Qt.AlignVCenter
            Layout.preferredWidth: 11
            Layout.preferredHeight: 11
            visible: button.symbol !== ""
            name: button.symbol
            color: LauncherPalette.primaryText
        }

        Text {
            Layout.alignment: Qt.AlignVCenter
            text: button.text
            textFormat: Text.PlainText
            font: button.font
            color: LauncherPalette.primaryText
        }
    }
}
