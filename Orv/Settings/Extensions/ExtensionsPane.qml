// SPDX-License-Identifier: GPL-3.0-or-later
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Orv.Settings
import Orv.ViewKit

// The Extensions tab: a switch per search provider that can be turned off.
// A provider switched off is skipped by every root search from the next one
// on. The switches always show the settings as they stand, changed here or
// anywhere else; the pane keeps nothing of its own.
//
// Texts have fixed line heights and rows a fixed height, so the pane's
// layout is the same wherever it runs.
Item {
    id: pane

    // The switches, over the shared settings store.
    required property ExtensionSwitches switches

    readonly property int rowHeight: 41

    objectName: "orv.extensionsPane"

    Text {
        id: title
        objectName: "orv.extensionsPane.title"
        width: pane.width
        text: "Extensions"
        textFormat: Text.PlainText
        font.pixelSize: 15
        font.weight: Font.DemiBold
        lineHeightMode: Text.FixedHeight
        lineHeight: 18
        color: LauncherPalette.primaryText
    }

    Text {
        id: summary
        objectName: "orv.extensionsPane.summary"
        y: title.y + title.height + 12
        width: pane.width
        text: "Turn off what you don't use — disabled extensions are skipped entirely, so they never slow down search."
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font.pixelSize: 11
        lineHeightMode: Text.FixedHeight
        lineHeight: 14
        color: LauncherPalette.secondaryText
    }

    Flickable {
        id: scroller
        objectName: "orv.extensionsPane.scroller"
        y: summary.y + summary.height + 12
        width: pane.width
        height: Math.max(0, pane.height - scroller.y)
        contentWidth: width
        contentHeight: rows.implicitHeight
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        ScrollBar.vertical: ScrollBar {
            objectName: "orv.extensionsPane.scrollBar"
            policy: scroller.contentHeight > scroller.height ? ScrollBar.AlwaysOn
                                                             : ScrollBar.AlwaysOff
        }

        Column {
            id: rows
            width: scroller.width - 12
            spacing: 2

            Repeater {
                model: pane.switches
                delegate: Item {
                    id: row

                    required property int index
                    required property string providerID
                    required property string label
                    required property string detail
                    required property string systemImage
                    required property bool switchedOn

                    objectName: "orv.extension." + row.providerID
                    width: rows.width
                    height: pane.rowHeight

                    RowLayout {
                        x: 4
                        y: 5
                        width: row.width - 8
                        height: row.height - 10
                        spacing: 10

                        Item {
                            Layout.preferredWidth: 22
                            Layout.preferredHeight: 16
                            Layout.alignment: Qt.AlignVCenter

                            SymbolIcon {
                                objectName: row.objectName + ".symbol"
                                anchors.centerIn: parent
                                width: 15
                                height: 15
                                name: row.systemImage
                                color: LauncherPalette.secondaryText
                            }
                        }

                        Column {
                            Layout.alignment: Qt.AlignVCenter
                            Layout.fillWidth: true
                            spacing: 1

                            Text {
                                objectName: row.objectName + ".label"
                                width: parent.width
                                text: row.label
                                textFormat: Text.PlainText
                                elide: Text.ElideRight
                                font.pixelSize: 13
                                font.weight: Font.Medium
                                lineHeightMode: Text.FixedHeight
                                lineHeight: 16
                                color: LauncherPalette.primaryText
                            }

                            Text {
                                objectName: row.objectName + ".detail"
                                width: parent.width
                                text: row.detail
                                textFormat: Text.PlainText
                                elide: Text.ElideRight
                                font.pixelSize: 11
                                lineHeightMode: Text.FixedHeight
                                lineHeight: 14
                                color: LauncherPalette.secondaryText
                            }
                        }

                        SettingSwitch {
                            id: toggle
                            objectName: "orv.extension.toggle." + row.providerID
                            Layout.alignment: Qt.AlignVCenter
                            Layout.leftMargin: 8
                            checked: row.switchedOn
                            Accessible.name: row.label
                            onToggled: {
                                pane.switches.setEnabled(row.index, toggle.checked)
                                // A click sets `checked` itself; the switch
                                // goes on showing the settings.
                                toggle.checked = Qt.binding(() => row.switchedOn)
                            }
                        }
                    }
                }
            }
        }
    }
}
