// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Orv.ViewKit

// One slider line of the glass controls row: a symbol, the title, a green
// slider over 0…`to` in steps of 0.01, and the value as a percentage. The
// line shows `value` and says, with `moved`, where the user took the handle;
// the row keeps the value. Its items are named after the line, with
// ".symbol", ".title", ".slider" and ".label" appended.
RowLayout {
    id: line

    // The setting's name ("Blur").
    required property string title
    // The symbol before it.
    required property string symbol
    // The value shown; the slider holds it within 0…`to`.
    required property real value
    // The largest value.
    required property real to
    // The label of the value ("40%").
    required property string label

    // The user moved the handle to `position`, a multiple of 0.01.
    signal moved(real position)

    implicitHeight: 21
    spacing: 10

    SymbolIcon {
        objectName: line.objectName + ".symbol"
        Layout.preferredWidth: 18
        Layout.preferredHeight: 13
        Layout.alignment: Qt.AlignVCenter
        name: line.symbol
        color: LauncherPalette.secondaryText
    }

    Text {
        objectName: line.objectName + ".title"
        Layout.preferredWidth: 42
        Layout.alignment: Qt.AlignVCenter
        text: line.title
        textFormat: Text.PlainText
        elide: Text.ElideRight
        font.pixelSize: 12
        font.weight: Font.Medium
        color: LauncherPalette.primaryText
    }

    Slider {
        id: slider
        objectName: line.objectName + ".slider"
        Layout.fillWidth: true
        Layout.alignment: Qt.AlignVCenter
        from: 0
        to: line.to
        stepSize: 0.01
        snapMode: Slider.SnapAlways
        // The search field keeps the keyboard: arrows and Return stay the list's.
        focusPolicy: Qt.NoFocus
        value: line.value
        padding: 0
        implicitHeight: 21
        // Hundredths, so a drag ends on exactly the value it shows.
        onMoved: line.moved(Math.round(slider.value * 100) / 100)

        readonly property color tint: LauncherPalette.tintColor("green")

        background: Rectangle {
            x: slider.leftPadding
            y: slider.topPadding + (slider.availableHeight - height) / 2
            width: slider.availableWidth
            height: 4
            radius: 2
            color: LauncherPalette.quaternaryFill

            Rectangle {
                width: slider.visualPosition * parent.width
                height: parent.height
                radius: parent.radius
                color: slider.tint
            }
        }

        handle: Rectangle {
            x: slider.leftPadding + slider.visualPosition * (slider.availableWidth - width)
            y: slider.topPadding + (slider.availableHeight - height) / 2
            width: 14
            height: 14
            radius: 7
            color: slider.pressed ? Qt.darker("#ffffff", 1.08) : "#ffffff"
            border.width: 0.5
            border.color: LauncherPalette.panelStroke
        }
    }

    Text {
        objectName: line.objectName + ".label"
        Layout.preferredWidth: 38
        Layout.alignment: Qt.AlignVCenter
        horizontalAlignment: Text.AlignRight
        text: line.label
        textFormat: Text.PlainText
        font.family: "monospace"
        font.pixelSize: 11
        font.weight: Font.Medium
        color: LauncherPalette.secondaryText
    }
}
