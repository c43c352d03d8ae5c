// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Orv.Shell

// A window around one recorder field that notes which keys reach it and
// whether its Escape shortcut fired.
Item {
    id: harness

    required property KeyComboTranslator translator
    property var passedKeys: []
    property int escapeShortcuts: 0

    width: 320
    height: 120
    focus: true

    Keys.onPressed: event => {
        harness.passedKeys = harness.passedKeys.concat([event.key]);
    }

    Shortcut {
        sequence: "Esc"
        onActivated: harness.escapeShortcuts += 1
    }

    HotkeyRecorderField {
        objectName: "field"
        anchors.centerIn: parent
        translator: harness.translator
    }
}
