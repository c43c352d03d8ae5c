// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Layouts
import Orv.ViewKit

// The event row's time column, aligned to its trailing edge: the start over
// the end, or "All" over "day" for an all-day event.
ColumnLayout {
    id: column

    objectName: "orv.calendar.times"

    // Whether the event lasts whole days.
    required property bool allDay
    // The start and end in the short time style.
    required property string startTime
    required property string endTime

    spacing: allDay ? 0 : 1

    Text {
        objectName: "orv.calendar.times.first"
        Layout.fillWidth: true
        horizontalAlignment: Text.AlignRight
        text: column.allDay ? "All" : column.startTime
        textFormat: Text.PlainText
        maximumLineCount: 1
        font.pixelSize: column.allDay ? 12 : 13
        font.weight: Font.DemiBold
        color: LauncherPalette.primaryText
    }

    Text {
        objectName: "orv.calendar.times.second"
        Layout.fillWidth: true
        horizontalAlignment: Text.AlignRight
        text: column.allDay ? "day" : column.endTime
        textFormat: Text.PlainText
        maximumLineCount: 1
        font.pixelSize: 11
        color: LauncherPalette.secondaryText
    }
}
