// SPDX-License-Identifier: GPL-3.0-or-later
pragma ComponentBehavior: Bound
import QtQuick
import Orv.Settings

// The settings panel, the one row of the Settings mode: a sidebar of seven
// tabs and the chosen tab's pane beside it, 380 high. It keeps no settings
// of its own: the context of the row's `settingsPanelRowData` holds the
// stores and services, and each pane is handed its own part of it. The pane
// is made anew on every change of tab, so what it showed of its own (a
// scroll position, a filter) starts over; every new row opens on General.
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

    // The tabs in sidebar order.
    readonly property var tabs: [
        { id: "general", title: "General", symbol: "gearshape" },
        { id: "hotkeys", title: "Hotkeys", symbol: "keyboard" },
        { id: "extensions", title: "Extensions", symbol: "puzzlepiece.extension" },
        { id: "commands", title: "Commands", symbol: "command" },
        { id: "quicklinks", title: "Quicklinks", symbol: "link" },
        { id: "snippets", title: "Snippets", symbol: "text.cursor" },
        { id: "permissions", title: "Permissions", symbol: "hand.raised" }
    ]
    readonly property int sidebarWidth: 168

    objectName: "orv.settingsPanel"
    implicitWidth: panel.showsPanel ? 640 : 0
    implicitHeight: panel.showsPanel ? 380 : 0
    visible: panel.showsPanel

    function tabTitle(id) {
        const tab = panel.tabs.find(candidate => candidate.id === id)
        return tab ? tab.title : ""
    }

    // Makes a pane of Orv.TextExpansion over `model`, or the title-only pane
    // when the panel was made without its store.
    function loadTextExpansionPane(file, model) {
        if (model)
            pane.setSource("qrc:/qt/qml/Orv/TextExpansion/" + file, { model: model })
        else
            pane.setSource(Qt.resolvedUrl("UnbuiltPane.qml"),
                           { title: panel.tabTitle(panel.selection) })
    }

    // Makes the chosen tab's pane, handing it what it works with.
    function loadPane() {
        if (!panel.showsPanel) {
            pane.source = ""
            return
        }
        switch (panel.selection) {
        case "general":
            pane.setSource(Qt.resolvedUrl("GeneralPane.qml"), { general: panel.context.general })
            break
        case "hotkeys":
            pane.setSource(Qt.resolvedUrl("HotkeysPane.qml"),
                           { rows: panel.context.hotkeyRows,
                             translator: panel.context.keyCombos,
                             suspender: panel.context.hotkeySuspender })
            break
        case "commands":
            pane.setSource(Qt.resolvedUrl("CommandsPane.qml"), { rows: panel.context.aliasRows })
            break
        case "extensions":
            pane.setSource(Qt.resolvedUrl("ExtensionsPane.qml"),
                           { switches: panel.context.extensionSwitches })
            break
        case "permissions":
            pane.setSource(Qt.resolvedUrl("PermissionsPane.qml"),
                           { rows: panel.context.permissionRows })
            break
        case "snippets":
            panel.loadTextExpansionPane("SnippetsPane.qml", panel.context.snippetsPane)
            break
        case "quicklinks":
            panel.loadTextExpansionPane("QuicklinksPane.qml", panel.context.quicklinksPane)
            break
        default:
            pane.setSource(Qt.resolvedUrl("UnbuiltPane.qml"),
                           { title: panel.tabTitle(panel.selection) })
        }
    }

    onSelectionChanged: panel.loadPane()
    onShowsPanelChanged: panel.loadPane()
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
