// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick

// A reusable row that counts how often the list gave it a result again.
Rectangle {
    id: countingRow

    required property var result
    required property bool selected
    property int rebinds: 0

    objectName: "test.reboundCountingRow"
    implicitWidth: 300
    implicitHeight: 24
    color: countingRow.selected ? "steelblue" : "transparent"

    readonly property bool reusable: true
    function rebound() {
        countingRow.rebinds += 1
    }
}
