// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Orv.ViewKit

// A key named on a small rounded badge at a row's end ("Tab"): a label only,
// the row's list handles the key. Its text item is named after the badge,
// with ".label" appended.
Rectangle {
    id: badge

    // The key's name as shown.
    property alias text: label.text

    implicitWidth: label.implicitWidth + 12
    implicitHeight: label.implicitHeight + 4
    radius: 4
    color: LauncherPalette.quaternaryFill

    Text {
        id: label
        objectName: badge.objectName + ".label"
        anchors.centerIn: badge
        textFormat: Text.PlainText
        font.pixelSize: 10
        font.weight: Font.Medium
        color: LauncherPalette.secondaryText
    }
}
