// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Layouts
import Orv.Settings
import Orv.ViewKit

// The first onboarding step: the symbol, then the title and the tagline
// fading in and rising into place together, and the line about what comes.
Item {
    id: step

    // Says when the texts show.
    required property OnboardingFlow flow
    // How long the texts take to fade in, in milliseconds.
    property int revealDuration: 500

    readonly property bool contentVisible: step.flow.welcomeContentVisible

    objectName: "orv.onboarding.welcome"

    Component.onCompleted: step.flow.revealWelcomeContent()

    ColumnLayout {
        anchors.centerIn: step
        width: step.width
        spacing: 26

        Item {
            Layout.alignment: Qt.AlignHCenter
            implicitWidth: 72
            implicitHeight: 120

            SymbolIcon {
                objectName: "orv.onboarding.welcome.symbol"
                anchors.centerIn: parent
                width: 60
                height: 60
                name: "magnifyingglass"
                color: LauncherPalette.accent
            }
        }

        ColumnLayout {
            Layout.alignment: Qt.AlignHCenter
            spacing: 10
            opacity: step.contentVisible ? 1 : 0
            transform: Translate {
                y: step.contentVisible ? 0 : 8
                Behavior on y {
                    NumberAnimation {
                        duration: step.revealDuration
                        easing.type: Easing.InOutQuad
                    }
                }
            }

            Behavior on opacity {
                NumberAnimation {
                    duration: step.revealDuration
                    easing.type: Easing.InOutQuad
                }
            }

            Text {
                objectName: "orv.onboarding.welcome.title"
                Layout.alignment: Qt.AlignHCenter
                text: "Welcome to Orv"
                textFormat: Text.PlainText
                font.pixelSize: 38
                font.weight: Font.Bold
                color: LauncherPalette.primaryText
            }

            Text {
                objectName: "orv.onboarding.welcome.tagline"
                Layout.alignment: Qt.AlignHCenter
                Layout.maximumWidth: 480
                text: "A keyboard launcher built for the Linux desktop: your applications, a calculator, AI agents, clipboard history, snippets, file search and window management a few keys away."
                textFormat: Text.PlainText
                wrapMode: Text.WordWrap
                horizontalAlignment: Text.AlignHCenter
                font.pixelSize: 14
                color: LauncherPalette.secondaryText
            }
        }

        Text {
            objectName: "orv.onboarding.welcome.steps"
            Layout.alignment: Qt.AlignHCenter
            text: "Three short steps to set it up."
            textFormat: Text.PlainText
            font.pixelSize: 13
            color: LauncherPalette.tertiaryText
            opacity: step.contentVisible ? 1 : 0

            Behavior on opacity {
                NumberAnimation {
                    duration: step.revealDuration
                    easing.type: Easing.InOutQuad
                }
            }
        }
    }
}
