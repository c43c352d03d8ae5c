// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Orv.ViewKit

// A short label on a capsule, with an optional symbol before it: the event
// row's "Now" badge, day badge and meeting chip.
Control {
    id: capsule

    // The label, plain text.
    required property string label
    // The capsule's fill and the label's (and symbol's) colour.
    required property color fill
    required property color labelColor
    // The label's size and weight.
    required property int pixelSize
    required property int weight
    // A symbol name drawn before the label; none when empty.
    property string symbol: ""

    // A label only: kept out of the window's hover checks.
    hoverEnabled: false

    background: Rectangle {
        objectName: capsule.objectName + ".background"
        radius: height / 2
        color: capsule.fill
    }

    contentItem: RowLayout {
        spacing: 4

        SymbolIcon {
            objectName: capsule.objectName + ".symbol"
            Layout.alignment: Qt.AlignVCenter
            Layout.preferredWidth: 9
            Layout.preferredHeight: 9
            visible: capsule.symbol.length > 0
            name: capsule.symbol
            color: capsule.labelColor
        }

        Text {
            objectName: capsule.objectName + ".label"
            Layout.alignment: Qt.AlignVCenter
            text: capsule.label
            textFormat: Text.PlainText
            maximumLineCount: 1
            font.pixelSize: capsule.pixelSize
            font.weight: capsule.weight
            color: capsule.labelColor
        }
    }
}
