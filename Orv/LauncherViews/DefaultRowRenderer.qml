// SPDX-License-Identifier: GPL-3.0-or-later
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Orv.ViewKit

// The row of every result without a renderer of its own: icon, title and
// subtitle, then either the kind of result or, on the selected row, the
// Return hint with the primary action's title.
Rectangle {
    id: row

    // The result, as ResultListModel's `result` role gives it.
    required property var result
    // Whether this is the launcher's selected row.
    required property bool selected

    // The list may keep this row and draw another result with it: it keeps
    // nothing of a result but what its bindings read.
    readonly property bool reusable: true

    // The badge of a result whose `rowData` is a `defaultRowData` naming its
    // kind, such as "System"; none for any other.
    readonly property string kindBadge: !!row.result.rowData && row.result.rowData.kind === "default"
                                        ? row.result.rowData.badge : ""
    readonly property string badgeText: row.selected
        ? "↵ " + row.result.primaryActionTitle
        : row.kindBadge
    readonly property var icon: row.result.icon

    implicitWidth: 420
    implicitHeight: Math.max(30, texts.implicitHeight) + 14
    radius: 6
    color: row.selected ? LauncherPalette.selectionFill : "transparent"
    border.width: 1
    border.color: row.selected ? LauncherPalette.selectionStroke : "transparent"

    // A row that moves or draws another result repaints as one piece.
    RepaintArea {
        anchors.fill: row
        content: row.result.id
    }

    Item {
        id: iconFrame
        x: 10
        anchors.verticalCenter: row.verticalCenter
        width: 30
        height: 30

        SymbolIcon {
            objectName: "orv.defaultRow.symbol"
            visible: row.icon.kind === "systemSymbol"
            anchors.fill: iconFrame
            anchors.margins: 3
            name: visible ? row.icon.name : ""
            color: LauncherPalette.primaryText
        }
        SymbolIcon {
            objectName: "orv.defaultRow.empty"
            visible: row.icon.kind === "empty"
            anchors.fill: iconFrame
            name: "questionmark.app"
            color: LauncherPalette.primaryText
        }
        Image {
            objectName: "orv.defaultRow.asset"
            visible: row.icon.kind === "asset"
            anchors.fill: iconFrame
            anchors.margins: 3
            // Orv's own images are SVG files under this resource prefix.
            source: visible ? "qrc:/orv/assets/" + row.icon.name + ".svg" : ""
            sourceSize.width: 48
            sourceSize.height: 48
            fillMode: Image.PreserveAspectFit
            smooth: true
        }
        Loader {
            id: fileIcon
            objectName: "orv.defaultRow.file"
            anchors.fill: iconFrame
            active: row.icon.kind === "file" || row.icon.kind === "bundleIdentifier"
            // Set on loading: the file icon needs its source from the start.
            onActiveChanged: fileIcon.show()
            Component.onCompleted: fileIcon.show()
            // Later results of the row change its source as well.
            onLoaded: fileIcon.item.source = Qt.binding(() => row.icon.kind === "file"
                                                        ? row.icon.filePath
                                                        : "bundle:" + row.icon.name)
            function show() {
                if (fileIcon.active)
                    fileIcon.setSource("qrc:/qt/qml/Orv/ViewKit/AsyncFileIcon.qml",
                                       { source: row.icon.kind === "file"
                                                 ? row.icon.filePath : "bundle:" + row.icon.name })
            }
        }
        Rectangle {
            id: tile
            objectName: "orv.defaultRow.tile"
            visible: row.icon.kind === "tile"
            anchors.fill: iconFrame
            // The stops read these rather than the result: a stop given
            // the colour it has already still redraws the whole tile, its
            // antialiased corners first, and every result the row is given
            // would give them again; these tell only a change of colour.
            readonly property color baseColor: LauncherPalette.tintColor(row.icon.tint)
            readonly property color topColor: Qt.lighter(tile.baseColor, 1.15)
            // Hidden, it draws nothing anyway: with no radius it draws no
            // corners either whenever the row is made, which rows of other
            // icons would do for nothing.
            radius: tile.visible ? 7 : 0
            border.width: 0.5
            border.color: LauncherPalette.chipStroke
            gradient: Gradient {
                GradientStop { position: 0; color: tile.topColor }
                GradientStop { position: 1; color: tile.baseColor }
            }
            SymbolIcon {
                anchors.centerIn: tile
                width: 16
                height: 16
                name: tile.visible ? row.icon.name : ""
                color: "white"
            }
        }
    }

    Column {
        id: texts
        anchors.left: iconFrame.right
        anchors.leftMargin: 12
        anchors.right: badge.visible ? badge.left : row.right
        anchors.rightMargin: badge.visible ? 12 : 10
        anchors.verticalCenter: row.verticalCenter
        spacing: 2

        Label {
            objectName: "orv.defaultRow.title"
            width: texts.width
            text: row.result.title
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            font.pixelSize: 14
            font.weight: Font.Medium
            color: LauncherPalette.primaryText
        }
        Label {
            objectName: "orv.defaultRow.subtitle"
            width: texts.width
            visible: text !== ""
            text: row.result.subtitle
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            font.pixelSize: 11
            color: LauncherPalette.secondaryText
        }
    }

    Rectangle {
        id: badge
        objectName: "orv.defaultRow.badge"
        visible: row.badgeText !== ""
        anchors.right: row.right
        anchors.rightMargin: 10
        anchors.verticalCenter: row.verticalCenter
        width: badgeLabel.implicitWidth + 12
        height: badgeLabel.implicitHeight + 4
        radius: 4
        color: LauncherPalette.chipFill
        border.width: 0.5
        border.color: LauncherPalette.chipStroke

        Label {
            id: badgeLabel
            objectName: "orv.defaultRow.badgeLabel"
            anchors.centerIn: badge
            text: row.badgeText
            textFormat: Text.PlainText
            maximumLineCount: 1
            font.pixelSize: 10
            font.weight: Font.Medium
            color: LauncherPalette.secondaryText
        }
    }
}
