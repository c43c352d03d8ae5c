// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Orv.ViewKit

// The root row that leads into a feature's mode: the result's icon, the
// texts of its `modeEntryRowData` (the mode's name over what it holds or how
// to enter it) and a "Tab" badge (a label only: Tab or Return enters the
// mode). Each feature registers it under its own renderer key; a result
// without that row data draws nothing. The list handles clicks and keys.
Control {
    id: row

    // The common result values and `rowData`.
    required property var result
    // Whether this is the result list's selected row.
    required property bool selected

    readonly property bool showsEntry: !!row.result && !!row.result.rowData
                                       && row.result.rowData.kind === "modeEntry"
    readonly property string title: showsEntry ? row.result.rowData.title : ""
    readonly property string hint: showsEntry ? row.result.rowData.hint : ""
    // A feature may set the padding above and below and the selected look.
    readonly property int entryPadding: showsEntry ? row.result.rowData.verticalPadding : 6
    readonly property bool outlinedSelection: showsEntry && row.result.rowData.outlinedSelection
    // "systemSymbol" draws that symbol and "asset" Orv's own image; every
    // other kind (a file, an application, a tile, none) draws "sparkles".
    readonly property string iconKind: showsEntry && row.result.icon ? row.result.icon.kind : ""
    readonly property string iconName: showsEntry && row.result.icon ? row.result.icon.name : ""

    objectName: "orv.modeEntryRow"
    // Nothing in the row answers the pointer (its controls inherit this):
    // no hover walk of the rows each frame they move under a still pointer.
    hoverEnabled: false
    width: parent ? parent.width : implicitWidth
    leftPadding: 10
    rightPadding: 10
    topPadding: row.entryPadding
    bottomPadding: row.entryPadding
    implicitWidth: showsEntry ? implicitContentWidth + leftPadding + rightPadding : 0
    implicitHeight: showsEntry ? implicitContentHeight + topPadding + bottomPadding : 0
    visible: showsEntry

    Accessible.role: Accessible.ListItem
    Accessible.name: row.title

    // Only the fill (and the outline, when the feature asks for it) marks the
    // selection: the texts and icon keep their colours.
    background: Rectangle {
        objectName: "orv.modeEntryRow.background"
        radius: 6
        color: !row.selected ? "transparent"
               : row.outlinedSelection ? LauncherPalette.selectionFill
               : Qt.rgba(LauncherPalette.accent.r, LauncherPalette.accent.g,
                         LauncherPalette.accent.b, 0.25)
        border.width: row.outlinedSelection ? 1 : 0
        border.color: row.selected && row.outlinedSelection ? LauncherPalette.selectionStroke
                                                            : "transparent"
    }

    contentItem: RowLayout {
        spacing: 12

        Item {
            Layout.preferredWidth: 28
            Layout.preferredHeight: 28
            Layout.alignment: Qt.AlignVCenter

            SymbolIcon {
                objectName: "orv.modeEntryRow.symbol"
                visible: row.iconKind !== "asset"
                anchors.centerIn: parent
                width: 18
                height: 18
                name: row.iconKind === "systemSymbol" && row.iconName !== "" ? row.iconName
                                                                             : "sparkles"
                color: LauncherPalette.secondaryText
            }
            Image {
                objectName: "orv.modeEntryRow.asset"
                visible: row.iconKind === "asset"
                anchors.fill: parent
                anchors.margins: 3
                // Orv's own images are SVG files under this resource prefix;
                // one that does not load leaves the frame empty.
                source: row.iconKind === "asset" ? "qrc:/orv/assets/" + row.iconName + ".svg" : ""
                sourceSize.width: 44
                sourceSize.height: 44
                fillMode: Image.PreserveAspectFit
                smooth: true
                cache: false
            }
        }

        ColumnLayout {
            Layout.alignment: Qt.AlignVCenter
            Layout.fillWidth: true
            spacing: 1

            Text {
                objectName: "orv.modeEntryRow.title"
                Layout.fillWidth: true
                text: row.title
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                font.pixelSize: 14
                font.weight: Font.Medium
                color: LauncherPalette.primaryText
            }

            Text {
                objectName: "orv.modeEntryRow.hint"
                Layout.fillWidth: true
                text: row.hint
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                font.pixelSize: 11
                color: LauncherPalette.secondaryText
            }
        }

        KeyHintBadge {
            objectName: "orv.modeEntryRow.tab"
            Layout.alignment: Qt.AlignVCenter
            text: qsTr("Tab")
        }
    }
}
