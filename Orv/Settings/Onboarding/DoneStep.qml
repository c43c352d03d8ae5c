// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Orv.ViewKit

// The last onboarding step, about the hot keys and opening at login; its
// title only so far.
Item {
    id: step

    objectName: "orv.onboarding.done"

    Text {
        objectName: "orv.onboarding.done.title"
        anchors.horizontalCenter: step.horizontalCenter
        text: "You're all set"
        textFormat: Text.PlainText
        font.pixelSize: 28
        font.weight: Font.Bold
        color: LauncherPalette.primaryText
    }
}
