// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Orv.LauncherViews

// Shows what a view reads of the launcher's search, as plain strings.
Item {
    id: probe

    required property LauncherSearch search

    readonly property string mode: probe.search.currentMode
        ? probe.search.currentMode.displayName + "|" + probe.search.currentMode.icon.kind
        : "root"
    readonly property string toast: probe.search.toast
        ? probe.search.toast.text + "|" + probe.search.toast.systemImage
        : ""
    readonly property string attachments: probe.search.attachments
        .map(attachment => attachment.kind + ":" + attachment.token).join(",")
    readonly property string completion: probe.search.inlineCompletion
    readonly property string hints: probe.search.placeholderHints.map(hint => hint.text).join(",")
    readonly property string query: probe.search.query
    property string dismissals: ""

    // Runs the first action of the first row, as the action panel hands it back.
    function performFirstAction() {
        probe.search.performAction(rows.itemAt(0).actions[0])
    }
    function performNothing() {
        probe.search.performAction("orv.test.first")
    }
    function submit() {
        probe.search.submit()
    }
    function enterModeFromQuery() {
        return probe.search.enterModeFromQuery()
    }

    Connections {
        target: probe.search
        function onFinished(dismiss) {
            probe.dismissals += dismiss ? "dismiss;" : "stay;"
        }
    }

    Repeater {
        id: rows
        model: probe.search.results
        delegate: Item {
            required property var actions
        }
    }
}
