// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Orv.ViewKit

// The pane of a tab whose settings are not part of Orv yet: its title only.
Item {
    id: pane

    // The tab's title.
    required property string title

    objectName: "orv.settings.unbuiltPane"

    Text {
        objectName: "orv.settings.unbuiltPane.title"
        text: pane.title
        textFormat: Text.PlainText
        font.pixelSize: 15
        font.weight: Font.DemiBold
        color: LauncherPalette.primaryText
    }
}
