// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Orv.Shell

// Records a new global hot key. Shows the current combination as a capsule;
// a click starts recording, and the next key press that carries a modifier
// becomes the new combination (written to `combo`, then announced by
// `comboRecorded`). Escape, a second click, the field leaving the screen or
// its window losing the keyboard stop recording without a change. The field
// checks nothing else: the parent re-registers the hot key and sets
// `trailingNote` from the outcome.
//
// Given a `suspender`, the application's own hot keys are released while the
// field records (their presses would go to them, not to the field), and
// taken again as recording stops, before the new combination is written.
ColumnLayout {
    id: root

    objectName: "orv.hotkeyRecorder"
    spacing: 4

    // Names keys and translates key presses; given by the parent.
    required property KeyComboTranslator translator
    // The combination shown and replaced; the parent reacts to its change.
    property keyCombo combo
    // A note under the capsule (a failed registration, say); empty for none.
    property string trailingNote
    // Whether the field waits for a key press.
    property bool recording: false
    // Suspends the application's hot keys while recording; null: none.
    property HotkeySuspender suspender: null

    // A recording completed with `combo`, after `combo` was set.
    signal comboRecorded(keyCombo combo)

    // The field stops recording when it leaves the screen, or when its
    // window loses the keyboard (the keys go elsewhere from then on).
    readonly property bool showing: visible && Window.visibility !== Window.Hidden
    readonly property bool windowActive: Window.active

    function startRecording() {
        recording = true;
    }
    function stopRecording() {
        recording = false;
    }

    onShowingChanged: {
        if (!showing)
            stopRecording();
    }
    onWindowActiveChanged: {
        if (!windowActive)
            stopRecording();
    }

    HotkeyRecorderMonitor {
        objectName: "orv.hotkeyRecorder.monitor"
        translator: root.translator
        suspender: root.suspender
        active: root.recording
        onEscapePressed: root.stopRecording()
        onComboPressed: combo => {
            // Stopping takes the hot keys again first, so whoever reacts to
            // the new combination registers it against the live ones.
            root.stopRecording();
            root.combo = combo;
            root.comboRecorded(combo);
        }
    }

    AbstractButton {
        id: button

        objectName: "orv.hotkeyRecorder.button"
        Layout.alignment: Qt.AlignRight
        leftPadding: 10
        rightPadding: 10
        topPadding: 5
        bottomPadding: 5
        hoverEnabled: true
        // Clicks must not take the keyboard: Space would click it again.
        focusPolicy: Qt.NoFocus

        ToolTip.visible: hovered
        ToolTip.delay: 600
        ToolTip.text: root.recording ? qsTr("Press a combo with a modifier (Esc to cancel)")
                                     : qsTr("Click to record a new shortcut")

        onClicked: {
            if (root.recording)
                root.stopRecording();
            else
                root.startRecording();
        }

        function withAlpha(color, alpha) {
            return Qt.rgba(color.r, color.g, color.b, alpha);
        }

        background: Rectangle {
            radius: 6
            color: root.recording ? button.withAlpha(button.palette.highlight, 0.12)
                                  : button.withAlpha(button.palette.windowText, 0.06)
            border.width: 1
            border.color: root.recording ? button.palette.highlight
                                         : button.withAlpha(button.palette.windowText, 0.1)
        }

        contentItem: Text {
            objectName: "orv.hotkeyRecorder.label"
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            textFormat: Text.PlainText
            text: root.recording ? qsTr("Recording…")
                                 : root.translator ? root.translator.displayString(root.combo) : ""
            font.pixelSize: root.recording ? 11 : 12
            font.weight: Font.Medium
            color: root.recording ? button.palette.placeholderText : button.palette.windowText
        }
    }

    Text {
        objectName: "orv.hotkeyRecorder.note"
        Layout.alignment: Qt.AlignRight
        visible: root.trailingNote.length > 0
        textFormat: Text.PlainText
        text: root.trailingNote
        font.pixelSize: 10
        // The desktop has no standard error colour.
        color: "#d70015"
    }
}
