// SPDX-License-Identifier: GPL-3.0-or-later
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Orv.Settings
import Orv.Shell
import Orv.ViewKit

// The last onboarding step: the launcher, `claude` and focus hot keys, recorded or
// reset in place, and whether Orv opens at login. Each change applies as it
// is made. The texts have fixed line heights, so the switch has a fixed
// place in the window (the end-to-end tests click it there).
Item {
    id: page

    // The hot-key rows and the login switch.
    required property OnboardingDoneStep step
    // Names combinations and reads recorded key presses.
    required property KeyComboTranslator translator
    // Releases Orv's hot keys while one is recorded; null: none.
    property HotkeySuspender suspender: null
    // A row is recording: the keys are its own.
    readonly property bool recording: rows.recording

    objectName: "orv.onboarding.done"

    Component.onCompleted: page.step.appear()

    Column {
        width: page.width
        spacing: 22

        Item {
            width: parent.width
            height: 48

            SymbolIcon {
                objectName: "orv.onboarding.done.symbol"
                anchors.centerIn: parent
                width: 48
                height: 48
                name: "checkmark.seal.fill"
                color: LauncherPalette.tintColor("green")
            }
        }

        Text {
            objectName: "orv.onboarding.done.title"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: "You're all set"
            textFormat: Text.PlainText
            font.pixelSize: 30
            font.weight: Font.Bold
            lineHeightMode: Text.FixedHeight
            lineHeight: 36
            color: LauncherPalette.primaryText
        }

        Text {
            objectName: "orv.onboarding.done.note"
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(parent.width, 460)
            height: 34
            horizontalAlignment: Text.AlignHCenter
            text: "Tweak the shortcuts below or accept the defaults — change them anytime from Settings → Hotkeys."
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            maximumLineCount: 2
            font.pixelSize: 13
            lineHeightMode: Text.FixedHeight
            lineHeight: 17
            color: LauncherPalette.secondaryText
        }

        Rectangle {
            objectName: "orv.onboarding.done.hotkeys"
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(parent.width, 480)
            height: rows.height + 2 * 4
            radius: 10
            color: Qt.rgba(LauncherPalette.quaternaryFill.r, LauncherPalette.quaternaryFill.g,
                           LauncherPalette.quaternaryFill.b,
                           LauncherPalette.quaternaryFill.a * 0.4)

            Column {
                id: rows

                property bool recording: false

                x: 14
                y: 4
                width: parent.width - 2 * 14

                Repeater {
                    model: page.step.hotkeyRows
                    delegate: Column {
                        id: entry

                        required property int index
                        required property string title
                        required property string subtitle
                        required property keyCombo combo
                        required property bool isDefault
                        required property string note

                        width: rows.width

                        Rectangle {
                            visible: entry.index > 0
                            width: entry.width
                            height: 1
                            color: LauncherPalette.separator
                            opacity: 0.18
                        }

                        HotkeyRow {
                            id: hotkeyRow
                            objectName: "orv.onboarding.hotkey." + entry.index
                            width: entry.width
                            title: entry.title
                            subtitle: entry.subtitle
                            combo: entry.combo
                            isDefault: entry.isDefault
                            note: entry.note
                            translator: page.translator
                            suspender: page.suspender
                            onRecordingChanged: rows.recording = hotkeyRow.recording
                            onComboRecorded: recorded => page.step.hotkeyRows.record(entry.index,
                                                                                     recorded)
                            onReset: page.step.hotkeyRows.reset(entry.index)
                        }
                    }
                }
            }
        }

        Rectangle {
            objectName: "orv.onboarding.done.login"
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(parent.width, 480)
            height: login.implicitHeight + 2 * 12
            radius: 10
            color: Qt.rgba(LauncherPalette.quaternaryFill.r, LauncherPalette.quaternaryFill.g,
                           LauncherPalette.quaternaryFill.b,
                           LauncherPalette.quaternaryFill.a * 0.4)

            Column {
                id: login
                x: 14
                y: 12
                width: parent.width - 2 * 14
                spacing: 8

                RowLayout {
                    width: login.width
                    spacing: 12

                    Column {
                        Layout.fillWidth: true
                        spacing: 2

                        Text {
                            width: parent.width
                            text: "Open Orv at login"
                            textFormat: Text.PlainText
                            font.pixelSize: 13
                            font.weight: Font.Medium
                            lineHeightMode: Text.FixedHeight
                            lineHeight: 16
                            color: LauncherPalette.primaryText
                        }
                        Text {
                            width: parent.width
                            text: "Keep the launcher ready as soon as you sign in."
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            font.pixelSize: 11
                            lineHeightMode: Text.FixedHeight
                            lineHeight: 14
                            color: LauncherPalette.secondaryText
                        }
                    }

                    SettingSwitch {
                        id: loginSwitch
                        objectName: "orv.onboarding.done.loginSwitch"
                        Layout.alignment: Qt.AlignVCenter
                        checked: page.step.loginEnabled
                        Accessible.name: "Open Orv at login"
                        onToggled: {
                            page.step.setOpenAtLogin(loginSwitch.checked);
                            // The switch shows the state read back.
                            loginSwitch.checked = Qt.binding(() => page.step.loginEnabled);
                        }
                    }
                }

                Text {
                    objectName: "orv.onboarding.done.loginError"
                    visible: page.step.loginError !== ""
                    width: login.width
                    text: page.step.loginError
                    textFormat: Text.PlainText
                    font.pixelSize: 11
                    color: LauncherPalette.tintColor("red")
                }
            }
        }
    }
}
