// SPDX-License-Identifier: GPL-3.0-or-later
pragma ComponentBehavior: Bound
import QtQuick
import Orv.LauncherViews
import Orv.ViewKit

// The rows of a result list model, each drawn by its renderer, on the
// launcher's background.
Rectangle {
    id: sheet

    required property var rows

    color: LauncherPalette.dark ? "#1e1e1e" : "#ececec"

    Rectangle {
        anchors.fill: sheet
        color: LauncherPalette.wash
    }

    ListView {
        id: list
        anchors.fill: sheet
        topMargin: 6
        bottomMargin: 6
        leftMargin: 8
        rightMargin: 8
        spacing: 2
        interactive: false
        model: sheet.rows
        delegate: ResultRow {
            width: list.width - list.leftMargin - list.rightMargin
            height: implicitHeight
        }
    }
}
