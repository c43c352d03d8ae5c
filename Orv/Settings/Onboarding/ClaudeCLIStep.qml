// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Orv.ViewKit

// The third onboarding step, about the `claude` tool; its title only so far.
Item {
    id: step

    objectName: "orv.onboarding.claude"

    Text {
        objectName: "orv.onboarding.claude.title"
        text: "Connect Claude"
        textFormat: Text.PlainText
        font.pixelSize: 22
        font.weight: Font.Bold
        color: LauncherPalette.primaryText
    }
}
