// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Orv.LauncherViews

// A mode's bar of the tests': 30 high, holding the chrome the panel hands it.
Rectangle {
    property ModeChrome chrome: null

    objectName: "orv.test.modeBar"
    implicitWidth: 680
    implicitHeight: 30
    color: "steelblue"
}
