// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Orv.Clipboard
import Orv.ViewKit

// The last row of a long clipboard listing. Being added to the list loads
// the next page: the list keeps this row across searches (its result keeps
// its id), so it asks once each time it is added, never on a refresh.
// Drawn for results whose renderer key is "orvClipboardLoadMore"; any other
// result draws nothing.
Control {
    id: root

    objectName: "orv.clipboard.loadMore"

    // The common result values; the row shows fixed texts.
    required property var result
    // Whether this is the result list's selected row.
    required property bool selected

    readonly property bool showsLoadMore: !!root.result
                                          && root.result.kindName === "ClipboardLoadMoreResult"

    topPadding: 10
    bottomPadding: 10
    implicitWidth: showsLoadMore ? implicitContentWidth : 0
    implicitHeight: showsLoadMore ? implicitContentHeight + topPadding + bottomPadding : 0
    visible: showsLoadMore

    Accessible.role: Accessible.ListItem
    Accessible.name: showsLoadMore ? "Scroll to load more…" : ""

    ClipboardCommandRunner {
        id: commands
    }

    Component.onCompleted: {
        if (root.showsLoadMore)
            commands.run("orv.clipboard.loadMore")
    }

    background: Rectangle {
        objectName: "orv.clipboard.loadMore.background"
        radius: 6
        color: root.selected ? Qt.rgba(LauncherPalette.accent.r, LauncherPalette.accent.g,
                                              LauncherPalette.accent.b, 0.12) : "transparent"
    }

    // Spacers on both sides centre the symbol and the text.
    contentItem: RowLayout {
        spacing: 6

        Item {
            Layout.fillWidth: true
        }

        SymbolIcon {
            objectName: "orv.clipboard.loadMore.icon"
            Layout.preferredWidth: 12
            Layout.preferredHeight: 12
            Layout.alignment: Qt.AlignVCenter
            name: "arrow.down.circle"
            color: LauncherPalette.secondaryText
        }

        Text {
            objectName: "orv.clipboard.loadMore.label"
            Layout.alignment: Qt.AlignVCenter
            text: "Scroll to load more…"
            textFormat: Text.PlainText
            font.pixelSize: 11
            color: LauncherPalette.secondaryText
        }

        Item {
            Layout.fillWidth: true
        }
    }
}
