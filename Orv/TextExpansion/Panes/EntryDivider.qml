// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Orv.ViewKit

// The line before every entry of a list card but the first.
Rectangle {
    implicitHeight: 1
    color: LauncherPalette.separator
    opacity: 0.18
}
