// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick

// The tide tables' settings pane: the station its feature made it with.
Item {
    id: pane

    required property QtObject station

    objectName: "test.tidesPane"

    Text {
        objectName: "test.tidesPane.station"
        text: pane.station.objectName
    }
}
