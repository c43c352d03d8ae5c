// SPDX-License-Identifier: GPL-3.0-or-later
pragma ComponentBehavior: Bound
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
    readonly property string attachments: probe.joined(probe.search.attachments,
        attachment => attachment.kind + ":" + attachment.token)
    readonly property string completion: probe.search.inlineCompletion
    readonly property string hints: probe.joined(probe.search.placeholderHints,
                                                 hint => hint.text)
    readonly property string query: probe.search.query
    // The prompt name of the current mode's chrome; "none" without one.
    readonly property string chrome: probe.search.modeChrome !== null
        ? probe.search.modeChrome.promptName : "none"
    property string dismissals: ""

    // The actions of the first row, as its delegate got them.
    property var firstActions: []

    function joined(values, describe) {
        const parts = []
        for (let index = 0; index < values.length; ++index)
            parts.push(describe(values[index]))
        return parts.join(",")
    }

    // Runs the first action of the first row, as the action panel hands it back.
    function performFirstAction() {
        probe.search.performAction(probe.firstActions[0])
    }
    function performNothing() {
        probe.search.performAction("orv.test.first")
    }
    function submit() {
        probe.search.submit()
    }
    function enterModeFromQuery() {
        probe.search.enterModeFromQuery()
    }

    Connections {
        target: probe.search
        function onFinished(dismiss) {
            probe.dismissals += dismiss ? "dismiss;" : "stay;"
        }
    }

    Repeater {
        model: probe.search.results
        delegate: Item {
            id: row
            required property var actions
            required property int index
            Component.onCompleted: {
                if (row.index === 0)
                    probe.firstActions = row.actions
            }
        }
    }
}
