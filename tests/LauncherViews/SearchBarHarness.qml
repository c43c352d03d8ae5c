// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Orv.LauncherViews
import Orv.ViewKit

// A search bar as the root view embeds it, writing down every callback, with
// the root view's Ctrl+K shortcut and a second field that Tab would move to.
Item {
    id: harness

    required property LauncherSearch search
    property QtObject updateManager: null
    // Whether the Ctrl+K shortcut of the action panel applies.
    property bool actionsAvailable: false
    property string calls: ""
    property int actionPanelToggles: 0

    implicitWidth: 680
    implicitHeight: 260

    // Where the panel's material would be, so both themes can be looked at.
    Rectangle {
        anchors.fill: parent
        color: LauncherPalette.dark ? "#1e1e1e" : "#ececec"
    }

    SearchBar {
        id: bar
        objectName: "orv.searchBar"
        width: harness.width
        search: harness.search
        updateManager: harness.updateManager
        parentShortcuts: harness.actionsAvailable ? ["Ctrl+K"] : []
        onSubmit: harness.calls += "submit;"
        onCancel: harness.calls += "cancel;"
        onArrowUp: harness.calls += "up;"
        onArrowDown: harness.calls += "down;"
        onTab: {
            harness.calls += "tab;"
            harness.search.enterModeFromQuery()
        }
        onAction: action => harness.calls += "action:" + action.id + ";"
    }

    TextInput {
        objectName: "orv.test.otherField"
        y: 220
        width: 100
        height: 20
        activeFocusOnTab: true
    }

    Shortcut {
        sequence: "Ctrl+K"
        enabled: harness.actionsAvailable
        onActivated: harness.actionPanelToggles += 1
    }
}
