// SPDX-License-Identifier: GPL-3.0-or-later
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Orv.ViewKit

// One entry of a list card: a tinted symbol tile, the title with its chip
// (the trigger or keyword), a monospaced detail line under it, and the
// pencil and trash buttons. Everything the user wrote is plain text,
// elided where it does not fit.
Item {
    id: row

    // The tile's symbol and tint ("green", "blue" …).
    required property string symbol
    required property string tint
    // The entry's name, its chip (none when empty) and its detail line.
    required property string title
    required property string chip
    required property string detail
    // How many lines the detail may take, and where a longer one is cut.
    property int detailLines: 1
    property int detailElide: Text.ElideRight
    // Whether the tile and buttons stand at the top of a tall row rather
    // than in its middle.
    property bool alignTop: false
    // The buttons' tooltips; none when empty.
    property string editTip: ""
    property string deleteTip: ""

    signal editClicked()
    signal deleteClicked()

    implicitHeight: content.implicitHeight + 16

    RowLayout {
        id: content
        y: 8
        width: row.width
        spacing: 12

        Rectangle {
            Layout.alignment: row.alignTop ? Qt.AlignTop : Qt.AlignVCenter
            Layout.preferredWidth: 22
            Layout.preferredHeight: 22
            radius: 5
            color: Qt.rgba(tile.color.r, tile.color.g, tile.color.b, 0.15)

            SymbolIcon {
                id: tile
                objectName: row.objectName + ".symbol"
                anchors.centerIn: parent
                width: 13
                height: 13
                name: row.symbol
                color: LauncherPalette.tintColor(row.tint)
            }
        }

        Column {
            Layout.fillWidth: true
            Layout.alignment: row.alignTop ? Qt.AlignTop : Qt.AlignVCenter
            spacing: 2

            RowLayout {
                width: parent.width
                spacing: 6

                Text {
                    objectName: row.objectName + ".title"
                    Layout.maximumWidth: parent.width - (chip.visible ? chip.width + 6 : 0)
                    text: row.title
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font.pixelSize: 13
                    font.weight: Font.Medium
                    color: LauncherPalette.primaryText
                }

                Rectangle {
                    id: chip
                    visible: row.chip !== ""
                    Layout.maximumWidth: Math.max(40, parent.width / 3)
                    implicitWidth: chipText.implicitWidth + 10
                    implicitHeight: chipText.implicitHeight + 2
                    radius: 3
                    color: LauncherPalette.quaternaryFill

                    Text {
                        id: chipText
                        objectName: row.objectName + ".chip"
                        x: 5
                        y: 1
                        width: chip.width - 10
                        text: row.chip
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        font.pixelSize: 10
                        font.weight: Font.DemiBold
                        font.family: "monospace"
                        color: LauncherPalette.secondaryText
                    }
                }

                Item {
                    Layout.fillWidth: true
                }
            }

            Text {
                objectName: row.objectName + ".detail"
                width: parent.width
                text: row.detail
                textFormat: Text.PlainText
                wrapMode: row.detailLines > 1 ? Text.Wrap : Text.NoWrap
                maximumLineCount: row.detailLines
                elide: row.detailElide
                font.pixelSize: 11
                font.family: "monospace"
                color: LauncherPalette.secondaryText
            }
        }

        Repeater {
            model: [
                { name: "edit", symbol: "pencil", tip: row.editTip },
                { name: "delete", symbol: "trash", tip: row.deleteTip }
            ]
            delegate: ToolButton {
                id: button

                required property var modelData

                objectName: row.objectName + "." + button.modelData.name
                Layout.alignment: row.alignTop ? Qt.AlignTop : Qt.AlignVCenter
                Layout.preferredWidth: 18
                Layout.preferredHeight: 18
                padding: 3
                flat: true
                Accessible.name: button.modelData.name === "edit" ? "Edit" : "Delete"
                ToolTip.visible: button.modelData.tip !== "" && button.hovered
                ToolTip.delay: 600
                ToolTip.text: button.modelData.tip
                onClicked: button.modelData.name === "edit" ? row.editClicked()
                                                            : row.deleteClicked()
                background: Rectangle {
                    radius: 4
                    color: button.down ? LauncherPalette.chipFill : "transparent"
                    border.width: button.visualFocus ? 1 : 0
                    border.color: LauncherPalette.selectionStroke
                }
                contentItem: SymbolIcon {
                    name: button.modelData.symbol
                    color: LauncherPalette.secondaryText
                }
            }
        }
    }
}
