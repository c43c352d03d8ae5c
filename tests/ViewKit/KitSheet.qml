// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls.Basic
import Orv.ViewKit

// One sheet of everything the view kit draws, for screenshots.
Rectangle {
    id: sheet

    // Sources for the file icons row.
    required property var fileSources

    width: 520
    height: 300
    color: LauncherPalette.dark ? "#1e1e1e" : "#ececec"

    Rectangle {
        anchors.fill: sheet
        color: LauncherPalette.wash
    }

    Column {
        x: 12
        y: 12
        spacing: 12

        Row {
            spacing: 8
            Repeater {
                model: [
                    [Qt.ControlModifier, Qt.Key_K],
                    [Qt.ShiftModifier | Qt.ControlModifier, Qt.Key_Return],
                    [Qt.MetaModifier | Qt.AltModifier | Qt.ShiftModifier | Qt.ControlModifier, Qt.Key_Space],
                    [0, Qt.Key_Escape],
                    [0, Qt.Key_Backspace],
                    [Qt.ControlModifier, Qt.Key_Comma]
                ]
                ShortcutBadge {
                    id: badge
                    required property var modelData
                    modifiers: badge.modelData[0]
                    key: badge.modelData[1]
                }
            }
        }

        Row {
            spacing: 10
            Repeater {
                model: ["magnifyingglass", "gearshape.fill", "checkmark.circle.fill", "doc.on.doc",
                    "folder", "calendar", "trash", "wifi.slash", "rectangle.lefthalf.filled",
                    "rectangle.inset.topright.filled", "sparkles", "brain", "circle.dotted",
                    "questionmark.app", "no.such.symbol"]
                SymbolIcon {
                    id: symbol
                    required property string modelData
                    required property int index
                    width: 22
                    height: 22
                    name: symbol.modelData
                    color: symbol.index % 3 === 1 ? LauncherPalette.accent : LauncherPalette.primaryText
                }
            }
        }

        Row {
            spacing: 8
            Repeater {
                model: ["blue", "red", "orange", "yellow", "green", "purple", "indigo", "pink",
                    "teal", "cyan", "mint", "gray"]
                Rectangle {
                    id: tile
                    required property string modelData
                    width: 30
                    height: 30
                    radius: 7
                    border.width: 0.5
                    border.color: LauncherPalette.chipStroke
                    gradient: Gradient {
                        GradientStop { position: 0; color: Qt.lighter(LauncherPalette.tintColor(tile.modelData), 1.15) }
                        GradientStop { position: 1; color: LauncherPalette.tintColor(tile.modelData) }
                    }
                    SymbolIcon {
                        anchors.centerIn: tile
                        width: 16
                        height: 16
                        name: "sparkle"
                        color: "white"
                    }
                }
            }
        }

        Row {
            spacing: 10
            Repeater {
                model: sheet.fileSources
                AsyncFileIcon {
                    id: icon
                    required property string modelData
                    objectName: "sheet.fileIcon"
                    width: 30
                    height: 30
                    source: icon.modelData
                }
            }
        }

        Rectangle {
            id: row
            width: 496
            height: 44
            radius: 6
            color: LauncherPalette.selectionFill
            border.width: 1
            border.color: LauncherPalette.selectionStroke
            Column {
                x: 10
                anchors.verticalCenter: row.verticalCenter
                spacing: 2
                Label {
                    text: "Primary text <b>stays plain</b>"
                    textFormat: Text.PlainText
                    font.pixelSize: 14
                    font.weight: Font.Medium
                    color: LauncherPalette.primaryText
                }
                Label {
                    text: "Secondary · tertiary below"
                    textFormat: Text.PlainText
                    font.pixelSize: 11
                    color: LauncherPalette.secondaryText
                }
            }
            Rectangle {
                anchors.right: row.right
                anchors.rightMargin: 10
                anchors.verticalCenter: row.verticalCenter
                width: chip.implicitWidth + 12
                height: chip.implicitHeight + 4
                radius: 4
                color: LauncherPalette.chipFill
                border.width: 0.5
                border.color: LauncherPalette.chipStroke
                Label {
                    id: chip
                    anchors.centerIn: chip.parent
                    text: "System"
                    font.pixelSize: 10
                    font.weight: Font.Medium
                    color: LauncherPalette.secondaryText
                }
            }
        }

        Label {
            text: "Tertiary text"
            font.pixelSize: 11
            color: LauncherPalette.tertiaryText
        }
    }
}
