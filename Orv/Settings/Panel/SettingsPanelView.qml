// SPDX-License-Identifier: GPL-3.0-or-later
pragma ComponentBehavior: Bound
import QtQuick
import Orv.Settings

// The settings panel, the one row of the Settings mode: a sidebar of the
// tabs the features registered and the chosen tab's pane beside it, 380
// high. It keeps no settings of its own: the context of the row's
// `settingsPanelRowData` lists the tabs, and each pane is made with the
// models its feature registered for it. The pane is made anew on every
// change of tab, so what it showed of its own (a scroll position, a filter)
// starts over; every new row opens on General.
// Drawn for results whose `rowData` is a `settingsPanelRowData`; any other
// result draws nothing.
Item {
    id: panel

    // The panel row's values; its `rowData` holds the SettingsContext.
    required property var result
    // Whether the row is selected (the panel looks the same either way).
    required property bool selected

    readonly property SettingsContext context: !!panel.result && !!panel.result.rowData
                                               && panel.result.rowData.kind === "settingsPanel"
                                               ? panel.result.rowData.context : null
    readonly property bool showsPanel: panel.context !== null
    // The chosen tab's id.
    property string selection: "general"

    // The tabs in sidebar order: `id`, `title`, `symbol`, `component` and
    // `properties`.
    readonly property var tabs: panel.showsPanel ? panel.context.panes : []
    readonly property int sidebarWidth: 168

    objectName: "orv.settingsPanel"
    implicitWidth: panel.showsPanel ? 640 : 0
    implicitHeight: panel.showsPanel ? 380 : 0
    visible: panel.showsPanel

    // Makes the chosen tab's pane, handing it what its feature registered.
    function loadPane() {
        const tab = panel.tabs.find(candidate => candidate.id === panel.selection)
        if (tab)
            pane.setSource(tab.component, tab.properties)
        else
            pane.source = ""
    }

    onSelectionChanged: panel.loadPane()
    onTabsChanged: panel.loadPane()
    Component.onCompleted: panel.loadPane()

    Column {
        id: sidebar
        objectName: "orv.settings.sidebar"
        visible: panel.showsPanel
        width: panel.sidebarWidth
        topPadding: 12
        bottomPadding: 12
        leftPadding: 8
        rightPadding: 8
        spacing: 2

        Repeater {
            model: panel.tabs
            delegate: SettingsTabButton {
                required property var modelData
                width: sidebar.width - sidebar.leftPadding - sidebar.rightPadding
                tab: modelData
                current: panel.selection === modelData.id
                onClicked: panel.selection = modelData.id
            }
        }
    }

    Loader {
        id: pane
        objectName: "orv.settings.pane"
        visible: panel.showsPanel
        x: panel.sidebarWidth + 18
        y: 14
        width: Math.max(0, panel.width - panel.sidebarWidth - 36)
        height: 380 - 28
    }
}
