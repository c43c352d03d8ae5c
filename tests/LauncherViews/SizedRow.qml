// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick

// A feature's row renderer whose height its result's row data gives.
Rectangle {
    id: sizedRow

    required property var result
    required property bool selected

    objectName: "test.sizedRow"
    implicitWidth: 300
    // A body made ahead draws a result of nothing, without row data.
    implicitHeight: sizedRow.result.rowData?.height ?? 0
    color: sizedRow.selected ? "steelblue" : "transparent"
}
