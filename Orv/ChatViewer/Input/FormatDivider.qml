// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Orv.ViewKit

// The hairline between two groups of the input bar's formatting buttons:
// 0.5 by 14, padded 4 on either side.
Item {
    implicitWidth: 8.5
    implicitHeight: 14

    Rectangle {
        x: 4
        width: 0.5
        height: 14
        color: LauncherPalette.separator
        opacity: 0.5
    }
}
