// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick

// A feature's row renderer, as the result list loads one.
Rectangle {
    id: customRow

    required property var result
    required property bool selected
    // What the row shows from its result's row data.
    readonly property string shownValue: customRow.result.rowData?.value ?? ""

    objectName: "test.customRow"
    implicitWidth: 300
    implicitHeight: 24
    color: customRow.selected ? "steelblue" : "transparent"

    // Tests expect this once per row made.
    Component.onCompleted: console.warn("test.customRow made")
}
