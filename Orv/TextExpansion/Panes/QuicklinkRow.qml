// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick

// One quicklink of the quicklinks pane: its own symbol, its name with the
// keyword's chip, and its address template on one line, shortened in the
// middle so both its host and its "{argument}" stay in sight.
EntryRow {
    // The quicklink's name, keyword, template and symbol.
    required property string name
    required property string keyword
    required property string urlTemplate
    required property string icon

    objectName: "orv.quicklinks.row"
    symbol: icon
    tint: "blue"
    title: name
    chip: keyword
    detail: urlTemplate
    detailElide: Text.ElideMiddle
    editTip: "Edit"
    deleteTip: "Delete"
}
