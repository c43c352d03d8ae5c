// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick

// A feature's row renderer whose height its result's details give.
Rectangle {
    id: sizedRow

    required property var result
    required property bool selected

    objectName: "test.sizedRow"
    implicitWidth: 300
    implicitHeight: sizedRow.result.details.height
    color: sizedRow.selected ? "steelblue" : "transparent"
}
