// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Orv.Shell
import Orv.ViewKit

// One global hot key: its name over a short description, the recorder with
// the combination, and a reset button. The row owns nothing and writes
// nothing: a recorded combination goes out through `comboRecorded` and a
// press of the reset button through `reset`; the host stores, binds and
// sets `note` and `isDefault`.
//
// The row is 56 high whatever it shows, so its place in a pane is fixed.
Item {
    id: row

    // The action's name and a short description, shown as plain text.
    required property string title
    required property string subtitle
    // The combination shown.
    required property keyCombo combo
    // A short failure note under the combination; empty for none.
    property string note: ""
    // Whether `combo` is the hot key's default (the reset button is off).
    property bool isDefault: false
    // Names keys and reads key presses.
    required property KeyComboTranslator translator
    // Releases the application's hot keys while recording; null: none.
    property HotkeySuspender suspender: null

    // The recorder is taking key presses.
    readonly property bool recording: recorder.recording

    // The user recorded `combo`.
    signal comboRecorded(keyCombo combo)
    // The user pressed the reset button (never while `isDefault`).
    signal reset()

    objectName: "orv.hotkeyRow"
    implicitHeight: 56

    RowLayout {
        anchors.fill: row
        anchors.topMargin: 10
        anchors.bottomMargin: 10
        spacing: 16

        Column {
            Layout.alignment: Qt.AlignVCenter
            Layout.fillWidth: true
            spacing: 1

            Text {
                objectName: row.objectName + ".title"
                width: parent.width
                text: row.title
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font.pixelSize: 13
                font.weight: Font.Medium
                lineHeightMode: Text.FixedHeight
                lineHeight: 16
                color: LauncherPalette.primaryText
            }

            Text {
                objectName: row.objectName + ".subtitle"
                width: parent.width
                text: row.subtitle
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font.pixelSize: 11
                lineHeightMode: Text.FixedHeight
                lineHeight: 14
                color: LauncherPalette.secondaryText
            }
        }

        HotkeyRecorderField {
            id: recorder
            objectName: row.objectName + ".recorder"
            Layout.alignment: Qt.AlignVCenter | Qt.AlignRight
            translator: row.translator
            suspender: row.suspender
            combo: row.combo
            trailingNote: row.note
            onComboRecorded: recorded => {
                // The field set its own `combo`; it shows the host's again.
                recorder.combo = Qt.binding(() => row.combo);
                row.comboRecorded(recorded);
            }
        }

        ToolButton {
            id: resetButton
            objectName: row.objectName + ".reset"
            Layout.alignment: Qt.AlignVCenter
            implicitWidth: 20
            implicitHeight: 20
            padding: 2
            flat: true
            enabled: !row.isDefault
            // Clicks must not take the keyboard from the search field.
            focusPolicy: Qt.NoFocus
            ToolTip.visible: resetButton.hovered
            ToolTip.delay: 600
            ToolTip.text: "Reset to default"
            Accessible.name: "Reset to default"
            onClicked: row.reset()
            background: Rectangle {
                radius: 4
                color: resetButton.down ? LauncherPalette.chipFill : "transparent"
            }
            contentItem: SymbolIcon {
                objectName: row.objectName + ".resetSymbol"
                name: "arrow.counterclockwise"
                color: row.isDefault ? LauncherPalette.secondaryText : LauncherPalette.primaryText
            }
        }
    }
}
