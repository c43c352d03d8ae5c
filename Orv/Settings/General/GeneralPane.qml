// SPDX-License-Identifier: GPL-3.0-or-later
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Orv.Settings
import Orv.ViewKit

// The General tab: onboarding ("Re-run"), the launcher's options (open at
// login, "Reset" of the remembered position), the theme swatches and the
// version. The switch shows the login item as read back, each time the pane
// is made and after every flip; the failure line belongs to the pane.
//
// Sections, rows and swatches have fixed sizes, so the pane's layout is the
// same wherever it runs.
Item {
    id: pane

    // The pane's face, over the settings store, the login item and the hooks.
    required property GeneralSettings general

    readonly property int swatchWidth: 52

    objectName: "orv.generalPane"

    Component.onCompleted: pane.general.refreshLogin()

    component SectionHeader: Text {
        textFormat: Text.PlainText
        font.pixelSize: 10
        font.weight: Font.DemiBold
        font.letterSpacing: 0.6
        lineHeightMode: Text.FixedHeight
        lineHeight: 12
        color: LauncherPalette.secondaryText
    }

    component RowTitle: Column {
        id: titles
        property string title
        property string detail
        Layout.fillWidth: true
        Layout.alignment: Qt.AlignVCenter
        spacing: 2
        Text {
            width: titles.width
            text: titles.title
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font.pixelSize: 13
            lineHeightMode: Text.FixedHeight
            lineHeight: 16
            color: LauncherPalette.primaryText
        }
        Text {
            width: titles.width
            visible: titles.detail !== ""
            text: titles.detail
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font.pixelSize: 11
            lineHeightMode: Text.FixedHeight
            lineHeight: 14
            color: LauncherPalette.secondaryText
        }
    }

    Flickable {
        id: scroller
        objectName: "orv.generalPane.scroller"
        anchors.fill: pane
        contentWidth: width
        contentHeight: content.implicitHeight
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        ScrollBar.vertical: ScrollBar {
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
                SectionHeader { text: "Setup".toUpperCase() }
                RowLayout {
                    width: parent.width
                    height: 36
                    spacing: 12
                    RowTitle { title: "Onboarding" }
                    Text {
                        objectName: "orv.generalPane.onboarding"
                        Layout.alignment: Qt.AlignVCenter
                        text: pane.general.onboardingCompleted ? "Completed" : "Pending"
                        textFormat: Text.PlainText
                        font.pixelSize: 12
                        color: LauncherPalette.secondaryText
                    }
                    SettingsButton {
                        objectName: "orv.generalPane.reRun"
                        Layout.alignment: Qt.AlignVCenter
                        text: "Re-run"
                        focusPolicy: Qt.NoFocus
                        onClicked: pane.general.reRunOnboarding()
                    }
                }
            }

            Column {
                width: content.width
                spacing: 6
                SectionHeader { text: "Launcher".toUpperCase() }
                Column {
                    width: parent.width
                    RowLayout {
                        width: parent.width
                        height: 46
                        spacing: 12
                        RowTitle {
                            title: "Open at login"
                            detail: "Start Orv automatically when you sign in."
                        }
                        SettingSwitch {
                            id: loginSwitch
                            objectName: "orv.generalPane.openAtLogin"
                            Layout.alignment: Qt.AlignVCenter
                            checked: pane.general.loginEnabled
                            Accessible.name: "Open at login"
                            onToggled: {
                                pane.general.setOpenAtLogin(loginSwitch.checked)
                                // It shows what the login item says, not the click.
                                loginSwitch.checked = Qt.binding(() => pane.general.loginEnabled)
                            }
                        }
                    }
                    Rectangle {
                        width: parent.width
                        height: 1
                        color: LauncherPalette.separator
                        opacity: 0.18
                    }
                    RowLayout {
                        width: parent.width
                        height: 46
                        spacing: 12
                        RowTitle {
                            title: "Panel position"
                            detail: "Orv remembers where you drag the launcher on each display."
                        }
                        SettingsButton {
                            objectName: "orv.generalPane.resetPosition"
                            Layout.alignment: Qt.AlignVCenter
                            text: "Reset"
                            focusPolicy: Qt.NoFocus
                            onClicked: pane.general.resetLauncherPosition()
                        }
                    }
                    Text {
                        objectName: "orv.generalPane.loginError"
                        width: parent.width
                        visible: pane.general.loginError !== ""
                        bottomPadding: 4
                        text: pane.general.loginError
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        font.pixelSize: 10
                        // The desktop has no standard error colour.
                        color: "#d70015"
                    }
                }
            }

            Column {
                width: content.width
                spacing: 6
                SectionHeader { text: "Theme".toUpperCase() }
                Column {
                    width: parent.width
                    topPadding: 8
                    bottomPadding: 8
                    spacing: 8
                    Text {
                        width: parent.width
                        text: "Pick the launcher's look. System follows your desktop's appearance."
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        font.pixelSize: 11
                        lineHeightMode: Text.FixedHeight
                        lineHeight: 14
                        color: LauncherPalette.secondaryText
                    }
                    Row {
                        spacing: 10
                        Repeater {
                            model: pane.general.themes
                            delegate: AbstractButton {
                                id: swatch
                                required property var modelData
                                readonly property bool chosen: pane.general.themeID === swatch.modelData.id
                                objectName: "orv.theme." + swatch.modelData.id
                                // What accessibility tools read.
                                property string value: swatch.chosen ? "selected" : "unselected"
                                width: pane.swatchWidth
                                height: 43
                                focusPolicy: Qt.NoFocus
                                Accessible.name: swatch.modelData.name
                                Accessible.description: swatch.value
                                onClicked: pane.general.selectTheme(swatch.modelData.id)
                                contentItem: Column {
                                    spacing: 5
                                    Rectangle {
                                        anchors.horizontalCenter: parent.horizontalCenter
                                        width: 26
                                        height: 26
                                        radius: 13
                                        gradient: Gradient {
                                            GradientStop { position: 0; color: Qt.lighter(swatch.modelData.swatch, 1.25) }
                                            GradientStop { position: 1; color: Qt.darker(swatch.modelData.swatch, 1.15) }
                                        }
                                        border.width: swatch.chosen ? 2 : 1
                                        border.color: swatch.chosen
                                                      ? LauncherPalette.accent
                                                      : Qt.rgba(LauncherPalette.separator.r, LauncherPalette.separator.g,
                                                                LauncherPalette.separator.b, 0.5)
                                        SymbolIcon {
                                            objectName: swatch.objectName + ".check"
                                            anchors.centerIn: parent
                                            width: 10
                                            height: 10
                                            visible: swatch.chosen
                                            name: "checkmark"
                                            color: "white"
                                        }
                                    }
                                    Text {
                                        anchors.horizontalCenter: parent.horizontalCenter
                                        text: swatch.modelData.name
                                        textFormat: Text.PlainText
                                        font.pixelSize: 10
                                        font.weight: swatch.chosen ? Font.DemiBold : Font.Normal
                                        lineHeightMode: Text.FixedHeight
                                        lineHeight: 12
                                        color: swatch.chosen ? LauncherPalette.primaryText
                                                             : LauncherPalette.secondaryText
                                    }
                                }
                            }
                        }
                    }
                }
            }

            Column {
                width: content.width
                spacing: 6
                SectionHeader { text: "About".toUpperCase() }
                RowLayout {
                    width: parent.width
                    height: 36
                    spacing: 12
                    RowTitle { title: "Version" }
                    Text {
                        objectName: "orv.generalPane.version"
                        Layout.alignment: Qt.AlignVCenter
                        text: pane.general.versionLine
                        textFormat: Text.PlainText
                        font.pixelSize: 12
                        font.family: "monospace"
                        color: LauncherPalette.secondaryText
                    }
                }
            }
        }
    }
}
