// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick

// One snippet of the snippets pane: its name, its trigger's chip (none
// without a trigger), and at most two lines of its body, each line feed
// shown as " ⏎ ". Pencil and trash have no tooltips.
EntryRow {
    // The snippet's name, trigger and body preview (the model's `preview`).
    required property string name
    required property string trigger
    required property string preview

    objectName: "orv.snippets.row"
    symbol: "text.cursor"
    tint: "green"
    title: name
    chip: trigger
    detail: preview
    detailLines: 2
    alignTop: true
}
