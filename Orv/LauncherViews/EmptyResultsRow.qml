// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls.Basic
import Orv.LauncherViews
import Orv.ViewKit

// The row in place of an empty result list: "No results" once the search
// has ended, "Searching…" with a spinner while a search has run for 0.15 s,
// and nothing, zero high, before that.
Item {
    id: emptyRow

    // Whether a search is running.
    required property bool isSearching
    // The launcher's search, whose clock times the spinner's delay.
    required property LauncherSearch search

    // Whether "Searching…" shows.
    readonly property bool showSpinner: emptyRow.isSearching && delay.elapsed
    // Which row shows: "searching", "none" (zero high) or "noResults".
    readonly property string shownRow: emptyRow.isSearching
                                     ? (emptyRow.showSpinner ? "searching" : "none") : "noResults"

    implicitWidth: content.implicitWidth + 36
    implicitHeight: emptyRow.shownRow === "none" ? 0 : content.implicitHeight + 26
    clip: true

    ClockDelay {
        id: delay
        search: emptyRow.search
        // Shown again, the row waits afresh, as a new row would.
        running: emptyRow.isSearching && emptyRow.visible
        interval: 150
    }

    Rectangle {
        visible: emptyRow.shownRow !== "none"
        width: emptyRow.width
        height: 1
        color: LauncherPalette.separator
        opacity: 0.14
    }

    Row {
        id: content
        x: 18
        y: 13
        visible: emptyRow.shownRow !== "none"
        spacing: 8

        BusyIndicator {
            objectName: "orv.emptyRow.spinner"
            anchors.verticalCenter: content.verticalCenter
            visible: emptyRow.shownRow === "searching"
            running: visible
            implicitWidth: 16
            implicitHeight: 16
            scale: 0.8
        }
        SymbolIcon {
            objectName: "orv.emptyRow.symbol"
            anchors.verticalCenter: content.verticalCenter
            visible: emptyRow.shownRow === "noResults"
            width: 13
            height: 13
            name: "magnifyingglass"
            color: LauncherPalette.tertiaryText
        }
        Label {
            objectName: "orv.emptyRow.text"
            anchors.verticalCenter: content.verticalCenter
            text: emptyRow.shownRow === "searching" ? "Searching…" : "No results"
            font.pixelSize: 12
            color: LauncherPalette.secondaryText
        }
    }
}
