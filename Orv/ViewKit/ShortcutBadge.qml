// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls.Basic
import Orv.ViewKit

// A keyboard shortcut as a small rounded badge: "Ctrl+K", "Ctrl+Shift+↵".
Rectangle {
    id: badge

    // The modifiers, as Qt.KeyboardModifiers (Meta shows as Super).
    required property int modifiers
    // The key, as a Qt.Key value.
    required property int key

    implicitWidth: label.implicitWidth + 12
    implicitHeight: label.implicitHeight + 4
    radius: 4
    color: LauncherPalette.quaternaryText

    Label {
        id: label
        objectName: "orv.shortcutBadge.label"
        anchors.centerIn: badge
        text: ShortcutText.label(badge.modifiers, badge.key)
        textFormat: Text.PlainText
        font.pixelSize: 10
        font.weight: Font.Medium
        color: LauncherPalette.secondaryText
    }
}
