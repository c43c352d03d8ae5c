// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Orv.ViewKit
import Orv.PersonalInfo

// One calendar event as an agenda line: the time column, the calendar's
// colour bar, the title with "Now" while it runs, the location, the day and
// the calendar, and the meeting service's chip. Drawn for results whose
// renderer key is "orvCalendarEvent"; any other result draws nothing. Every
// decision is `EventRowFacts`'s, taken when the row is given its result.
Control {
    id: root

    objectName: "orv.calendar.eventRow"

    // The row's values: the common result values plus `rowData`, an event
    // result's `eventRowData`.
    required property var result
    // Whether this is the result list's selected row.
    required property bool selected

    // The list may keep this row and draw another event with it: it keeps
    // nothing of a result but what its bindings read (`facts` decides
    // afresh for each row data it is given).
    readonly property bool reusable: true

    // Nothing in the row answers the pointer: kept out of the hover checks
    // the window makes each time rows move under a still pointer.
    hoverEnabled: false

    readonly property bool hasRowData: !!result && !!result.rowData
                                       && result.rowData.kind === "calendarEvent"
    readonly property string eventTitle: hasRowData ? result.rowData.title : ""
    readonly property bool isCancelled: hasRowData && result.rowData.isCancelled
    readonly property string location: hasRowData ? result.rowData.location : ""
    readonly property bool hasLocation: location.length > 0
    readonly property bool hasCalendarTitle: hasRowData && result.rowData.hasCalendarTitle
    readonly property string calendarTitle: hasRowData ? result.rowData.calendarTitle : ""
    readonly property color calendarColor: facts.calendarColor.valid
                                           ? facts.calendarColor
                                           : LauncherPalette.tintColor("red")

    EventRowFacts {
        id: facts
        rowData: root.hasRowData ? root.result.rowData : undefined
    }

    visible: facts.isEvent
    opacity: facts.isPast ? 0.55 : 1
    leftPadding: 12
    rightPadding: 12
    topPadding: 10
    bottomPadding: 10
    implicitWidth: facts.isEvent ? implicitContentWidth + leftPadding + rightPadding : 0
    implicitHeight: facts.isEvent ? implicitContentHeight + topPadding + bottomPadding : 0

    Accessible.role: Accessible.ListItem
    Accessible.name: facts.isEvent ? root.eventTitle : ""

    background: Rectangle {
        objectName: "orv.calendar.eventRow.background"
        radius: 6
        color: root.selected ? LauncherPalette.selectionFill : "transparent"
        border.width: 1
        border.color: root.selected ? LauncherPalette.selectionStroke : "transparent"

        // A row that moves or draws another event repaints as one piece.
        RepaintArea {
            anchors.fill: parent
            content: root.hasRowData ? root.result.id : undefined
        }
    }

    contentItem: RowLayout {
        spacing: 12

        EventTimeColumn {
            Layout.alignment: Qt.AlignTop
            Layout.fillWidth: false
            Layout.minimumWidth: 64
            Layout.preferredWidth: 64
            Layout.maximumWidth: 64
            allDay: root.hasRowData && root.result.rowData.isAllDay
            startTime: facts.startTime
            endTime: facts.endTime
        }

        Rectangle {
            objectName: "orv.calendar.colorBar"
            Layout.preferredWidth: 4
            Layout.minimumHeight: 32
            Layout.fillHeight: true
            radius: 2
            color: root.calendarColor
        }

        ColumnLayout {
            Layout.alignment: Qt.AlignTop
            Layout.fillWidth: true
            spacing: 3

            EventTitleLine {
                Layout.fillWidth: true
                title: root.eventTitle
                running: facts.isRunning
                cancelled: root.isCancelled
            }

            RowLayout {
                objectName: "orv.calendar.location"
                Layout.fillWidth: true
                visible: root.hasLocation
                spacing: 4

                SymbolIcon {
                    objectName: "orv.calendar.location.symbol"
                    Layout.alignment: Qt.AlignVCenter
                    Layout.preferredWidth: 9
                    Layout.preferredHeight: 9
                    name: "mappin.and.ellipse"
                    color: LauncherPalette.secondaryText
                }

                Text {
                    objectName: "orv.calendar.location.text"
                    Layout.fillWidth: true
                    Layout.alignment: Qt.AlignVCenter
                    text: root.location
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    font.pixelSize: 11
                    color: LauncherPalette.secondaryText
                }
            }

            RowLayout {
                objectName: "orv.calendar.meta"
                Layout.fillWidth: true
                spacing: 6

                CapsuleLabel {
                    objectName: "orv.calendar.dayBadge"
                    Layout.alignment: Qt.AlignVCenter
                    visible: facts.dayLabel.length > 0
                    horizontalPadding: 5
                    verticalPadding: 1
                    fill: LauncherPalette.quaternaryFill
                    label: facts.dayLabel
                    labelColor: LauncherPalette.secondaryText
                    pixelSize: 10
                    weight: Font.DemiBold
                }

                RowLayout {
                    objectName: "orv.calendar.calendarLabel"
                    Layout.fillWidth: true
                    visible: root.hasCalendarTitle
                    spacing: 4

                    Rectangle {
                        objectName: "orv.calendar.calendarLabel.dot"
                        Layout.alignment: Qt.AlignVCenter
                        Layout.preferredWidth: 6
                        Layout.preferredHeight: 6
                        radius: 3
                        color: root.calendarColor
                    }

                    Text {
                        objectName: "orv.calendar.calendarLabel.text"
                        Layout.fillWidth: true
                        Layout.alignment: Qt.AlignVCenter
                        text: root.calendarTitle
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        font.pixelSize: 10
                        color: LauncherPalette.secondaryText
                    }
                }

                Item {
                    Layout.fillWidth: !root.hasCalendarTitle
                }
            }
        }

        // The meeting service's chip: a label only, Return joins.
        CapsuleLabel {
            objectName: "orv.calendar.chip"
            Layout.alignment: Qt.AlignVCenter
            Layout.leftMargin: 8 - parent.spacing > 0 ? 8 - parent.spacing : 0
            visible: facts.hasChip
            horizontalPadding: 7
            verticalPadding: 3
            fill: facts.chipTint.length > 0 ? LauncherPalette.tintColor(facts.chipTint)
                                            : LauncherPalette.accent
            symbol: "video.fill"
            label: facts.chipLabel
            labelColor: "white"
            pixelSize: 10
            weight: Font.DemiBold
        }
    }
}
