// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Orv.ViewKit

// The last row of a paged listing: the result's symbol and the label of its
// `loadMoreRowData`, centred. Each feature registers it under its own
// renderer key, and may load the next page when `showsLoadMore` on being
// made; a result without that row data draws nothing.
Control {
    id: row

    // The common result values and `rowData`.
    required property var result
    // Whether this is the result list's selected row.
    required property bool selected

    readonly property bool showsLoadMore: !!row.result && !!row.result.rowData
                                          && row.result.rowData.kind === "loadMore"
    readonly property string label: showsLoadMore ? row.result.rowData.label : ""

    objectName: "orv.loadMoreRow"
    // Nothing in the row answers the pointer (its controls inherit this):
    // no hover walk of the rows each frame they move under a still pointer.
    hoverEnabled: false
    topPadding: 10
    bottomPadding: 10
    implicitWidth: showsLoadMore ? implicitContentWidth : 0
    implicitHeight: showsLoadMore ? implicitContentHeight + topPadding + bottomPadding : 0
    visible: showsLoadMore

    Accessible.role: Accessible.ListItem
    Accessible.name: row.label

    background: Rectangle {
        objectName: "orv.loadMoreRow.background"
        radius: 6
        color: row.selected ? Qt.rgba(LauncherPalette.accent.r, LauncherPalette.accent.g,
                                      LauncherPalette.accent.b, 0.12)
                            : "transparent"
    }

    // Spacers on both sides centre the symbol and the text.
    contentItem: RowLayout {
        spacing: 6

        Item {
            Layout.fillWidth: true
        }

        SymbolIcon {
            objectName: "orv.loadMoreRow.icon"
            Layout.preferredWidth: 12
            Layout.preferredHeight: 12
            Layout.alignment: Qt.AlignVCenter
            name: row.showsLoadMore && row.result.icon ? row.result.icon.name : ""
            color: LauncherPalette.secondaryText
        }

        Text {
            objectName: "orv.loadMoreRow.label"
            Layout.alignment: Qt.AlignVCenter
            text: row.label
            textFormat: Text.PlainText
            font.pixelSize: 11
            color: LauncherPalette.secondaryText
        }

        Item {
            Layout.fillWidth: true
        }
    }
}
