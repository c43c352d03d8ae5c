// SPDX-License-Identifier: GPL-3.0-or-later
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Orv.LauncherViews
import Orv.ViewKit

// The selected row's further actions as chips under it: at most four, and
// only those that fit whole beside the label; "Ctrl+K More" when any is left
// out (Ctrl+K shows them all).
Item {
    id: rail

    // The list whose selected row's actions the rail follows, if any.
    property ResultListModel results: null
    // The actions, a list of resultAction: by default the selected row's.
    // Made from the list here, not handed over once and bound again, so a
    // rail makes its chips once.
    property var actions: rail.results ? rail.results.selectedActions : []
    // Actions drawn while there are none: the list gives the rail those
    // its rows are likely to offer (`ResultListModel.actionsAhead`) once
    // it is made, so the first row that offers them draws no chip anew.
    // Dropped once a row's actions come: until then no row shows the rail.
    property var actionsAhead: []

    // A chip was clicked.
    signal invoke(var action)

    // How many chips the rail shows at most.
    readonly property int chipLimit: 4
    readonly property int count: rail.actions ? rail.actions.length : 0
    // The width each shown action's chip takes, whether it fits or not.
    readonly property var chipWidths: {
        const widths = []
        for (let index = 0; index < chipRepeater.count && index < rail.shownActions.length;
             ++index) {
            const chip = chipRepeater.itemAt(index) as AbstractButton
            if (chip === null)
                break
            widths.push(chip.implicitWidth)
        }
        return widths
    }
    // How many chips, from the first, fit whole beside the label: a chip
    // that does not is dropped with all after it, never cut. Room is left
    // for "Ctrl+K More" unless every action has its chip. Worked out from
    // the rail's own width, not the strip's, which "Ctrl+K More" changes.
    readonly property int fittingCount: {
        const widths = rail.chipWidths
        const fitting = room => {
            let right = 0
            let count = 0
            for (const width of widths) {
                right += (count > 0 ? chips.spacing : 0) + width
                if (right > room)
                    break
                ++count
            }
            return count
        }
        const stripLeft = label.x + label.width + 8
        const all = fitting(rail.width - 8 - stripLeft)
        if (all === widths.length && rail.count <= widths.length)
            return all
        return fitting(rail.width - 8 - more.implicitWidth - 8 - stripLeft)
    }
    // What the chips show: a plain copy of each action's drawn values, set
    // again only when one of them changes: every publish hands over a new
    // list, mostly of the same actions, and a new list draws every chip
    // again. A copy, not the action itself: what is compared must be what
    // was drawn, never a value read again from the list that changed. A
    // chip runs the action now at its place.
    property var shownActions: []
    // What a chip with no action at its place draws, hidden.
    readonly property var noAction: ({ title: "", systemImage: "", shortcut: 0, modifiers: 0 })

    function chipOf(action) {
        return {
            id: action.id,
            title: action.title,
            systemImage: action.systemImage,
            shortcut: action.shortcut,
            modifiers: action.modifiers,
            keepsPanelOpen: action.keepsPanelOpen
        }
    }
    function sameChips(shown, next) {
        if (shown.length !== next.length)
            return false
        for (let index = 0; index < next.length; ++index) {
            const a = shown[index]
            const b = next[index]
            if (a.id !== b.id || a.title !== b.title || a.systemImage !== b.systemImage
                    || a.shortcut !== b.shortcut || a.modifiers !== b.modifiers
                    || a.keepsPanelOpen !== b.keepsPanelOpen)
                return false
        }
        return true
    }
    function showActions() {
        let actions = rail.actions ?? []
        if (actions.length === 0)
            actions = rail.actionsAhead
        else if (rail.actionsAhead.length > 0)
            rail.actionsAhead = []
        const next = []
        for (let index = 0; index < actions.length && index < rail.chipLimit; ++index)
            next.push(rail.chipOf(actions[index]))
        if (!rail.sameChips(rail.shownActions, next))
            rail.shownActions = next
    }
    onActionsChanged: rail.showActions()
    onActionsAheadChanged: rail.showActions()
    Component.onCompleted: rail.showActions()

    // Room for every chip: what is shown depends on the width given.
    implicitWidth: 50 + label.implicitWidth + 8
                   + rail.chipWidths.reduce((sum, width) => sum + width, 0)
                   + Math.max(0, rail.chipWidths.length - 1) * chips.spacing
                   + (rail.count > rail.chipWidths.length ? 8 + more.implicitWidth : 0) + 8
    implicitHeight: Math.max(label.implicitHeight, chips.implicitHeight, more.implicitHeight) + 8

    Label {
        id: label
        x: 50
        y: 2 + (rail.height - 8 - label.height) / 2
        text: "Actions"
        font.pixelSize: 10
        font.weight: Font.DemiBold
        color: LauncherPalette.tertiaryText
    }

    Item {
        id: strip
        objectName: "orv.actionRail.chips"
        anchors.left: label.right
        anchors.leftMargin: 8
        anchors.right: more.visible ? more.left : rail.right
        anchors.rightMargin: 8
        y: 2
        height: rail.height - 8

        Row {
            id: chips
            height: strip.height
            spacing: 6

            // A chip for each place, made with the rail: a rail moved to
            // another row, or given other actions, makes none.
            Repeater {
                id: chipRepeater
                model: rail.chipLimit
                delegate: AbstractButton {
                    id: button

                    required property int index
                    // Whether there is an action at this place.
                    readonly property bool used: button.index < rail.shownActions.length

                    objectName: "orv.actionRail.chip"
                    visible: button.used && button.index < rail.fittingCount
                    y: (chips.height - button.height) / 2
                    implicitWidth: button.contentItem.implicitWidth
                    implicitHeight: button.contentItem.implicitHeight
                    focusPolicy: Qt.NoFocus
                    // Nothing on a chip changes under the pointer: hover on,
                    // every frame in which the rows move under a resting
                    // pointer would walk the whole column for it.
                    hoverEnabled: false
                    Accessible.name: button.used ? rail.shownActions[button.index].title : ""
                    contentItem: ActionChip {
                        action: button.used ? rail.shownActions[button.index] : rail.noAction
                    }
                    onClicked: rail.invoke(rail.actions[button.index])
                }
            }
        }
    }

    Label {
        id: more
        objectName: "orv.actionRail.more"
        anchors.right: rail.right
        anchors.rightMargin: 8
        y: 2 + (rail.height - 8 - more.height) / 2
        visible: rail.count > rail.fittingCount
        text: "Ctrl+K More"
        font.pixelSize: 10
        font.weight: Font.Medium
        color: LauncherPalette.tertiaryText
    }
}
