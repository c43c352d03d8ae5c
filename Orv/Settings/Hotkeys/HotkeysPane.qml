// SPDX-License-Identifier: GPL-3.0-or-later
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Orv.Settings
import Orv.Shell
import Orv.ViewKit

// The Hotkeys tab: the three global hot keys, each recorded anew or reset to
// its default. A change is stored and bound at once; a refusal shows as the
// row's note. The notes belong to this pane: they start empty each time it
// is made, and the combinations always show the settings as they stand.
//
// Texts have fixed line heights and rows a fixed height, so the pane's
// layout is the same wherever it runs.
Item {
    id: pane

    // The rows, over the settings store and the application's hooks.
    required property HotkeyRows rows
    // Names keys and reads key presses.
    required property KeyComboTranslator translator
    // Releases the application's hot keys while recording; null: none.
    property HotkeySuspender suspender: null

    objectName: "orv.hotkeysPane"

    Component.onCompleted: pane.rows.clearNotes()

    Flickable {
        id: scroller
        objectName: "orv.hotkeysPane.scroller"
        anchors.fill: pane
        contentWidth: width
        contentHeight: content.implicitHeight
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        ScrollBar.vertical: ScrollBar {
            objectName: "orv.hotkeysPane.scrollBar"
            policy: ScrollBar.AlwaysOn
            visible: scroller.contentHeight > scroller.height
        }

        Column {
            id: content
            width: scroller.width - 12
            spacing: 18

            Column {
                width: content.width
                spacing: 6

                Text {
                    objectName: "orv.hotkeysPane.header"
                    text: "Global".toUpperCase()
                    textFormat: Text.PlainText
                    font.pixelSize: 10
                    font.weight: Font.DemiBold
                    font.letterSpacing: 0.6
                    lineHeightMode: Text.FixedHeight
                    lineHeight: 12
                    color: LauncherPalette.secondaryText
                }

                Rectangle {
                    objectName: "orv.hotkeysPane.box"
                    width: content.width
                    height: box.implicitHeight + 8
                    radius: 10
                    color: Qt.rgba(LauncherPalette.quaternaryFill.r,
                                   LauncherPalette.quaternaryFill.g,
                                   LauncherPalette.quaternaryFill.b,
                                   LauncherPalette.quaternaryFill.a * 0.4)

                    Column {
                        id: box
                        x: 12
                        y: 4
                        width: parent.width - 24

                        Repeater {
                            model: pane.rows
                            delegate: Column {
                                id: entry

                                required property int index
                                required property string title
                                required property string subtitle
                                required property keyCombo combo
                                required property bool isDefault
                                required property string note

                                width: box.width

                                Rectangle {
                                    objectName: "orv.hotkeysPane.divider"
                                    visible: entry.index > 0
                                    width: entry.width
                                    height: 1
                                    color: LauncherPalette.separator
                                    opacity: 0.18
                                }

                                HotkeyRow {
                                    objectName: "orv.hotkeyRow." + entry.index
                                    width: entry.width
                                    title: entry.title
                                    subtitle: entry.subtitle
                                    combo: entry.combo
                                    note: entry.note
                                    isDefault: entry.isDefault
                                    translator: pane.translator
                                    suspender: pane.suspender
                                    onComboRecorded: recorded => pane.rows.record(entry.index,
                                                                                  recorded)
                                    onReset: pane.rows.reset(entry.index)
                                }
                            }
                        }
                    }
                }
            }

            Text {
                objectName: "orv.hotkeysPane.footnote"
                width: content.width
                text: "Per-command hotkeys land in a later phase."
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.pixelSize: 11
                lineHeightMode: Text.FixedHeight
                lineHeight: 14
                color: LauncherPalette.secondaryText
            }
        }
    }
}
