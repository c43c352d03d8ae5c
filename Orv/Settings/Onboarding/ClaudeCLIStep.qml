// SPDX-License-Identifier: GPL-3.0-or-later
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Orv.Settings
import Orv.ViewKit

// The third onboarding step: what the `claude` tool is for, whether it is
// installed and logged in (checked again as the step appears and on
// "Re-check"), and how to install it and log in, each command ready to copy.
// It holds nobody back and changes nothing itself.
Item {
    id: page

    // The login state and the step's actions.
    required property OnboardingClaudeStep step

    readonly property color statusColor: LauncherPalette.tintColor(page.step.statusTint)

    objectName: "orv.onboarding.claude"

    Component.onCompleted: page.step.recheck()

    ColumnLayout {
        width: page.width
        spacing: 16

        Text {
            objectName: "orv.onboarding.claude.title"
            text: "Connect Claude"
            textFormat: Text.PlainText
            font.pixelSize: 22
            font.weight: Font.Bold
            color: LauncherPalette.primaryText
        }

        // A fixed text of ours: the only styled text here.
        Text {
            objectName: "orv.onboarding.claude.note"
            Layout.fillWidth: true
            bottomPadding: 4
            text: "Orv spawns the official <code>claude</code> CLI for AI agents and the chat viewer. We never see your conversations — they live on Anthropic's servers and your disk."
            textFormat: Text.RichText
            wrapMode: Text.Wrap
            font.pixelSize: 13
            color: LauncherPalette.secondaryText
        }

        Rectangle {
            objectName: "orv.onboarding.claude.status"
            Layout.fillWidth: true
            implicitHeight: status.implicitHeight + 2 * 8
            radius: 8
            color: Qt.rgba(page.statusColor.r, page.statusColor.g, page.statusColor.b, 0.1)

            RowLayout {
                id: status
                anchors.fill: parent
                anchors.leftMargin: 12
                anchors.rightMargin: 12
                anchors.topMargin: 8
                anchors.bottomMargin: 8
                spacing: 10

                SymbolIcon {
                    objectName: "orv.onboarding.claude.status.symbol"
                    Layout.preferredWidth: 14
                    Layout.preferredHeight: 14
                    name: page.step.statusSymbol
                    color: page.statusColor
                }

                Text {
                    objectName: "orv.onboarding.claude.status.text"
                    text: page.step.statusText
                    textFormat: Text.PlainText
                    font.pixelSize: 13
                    font.weight: Font.DemiBold
                    color: LauncherPalette.primaryText
                }

                // The path takes what room is left, shortened in the middle.
                Text {
                    objectName: "orv.onboarding.claude.status.path"
                    Layout.fillWidth: true
                    Layout.minimumWidth: 0
                    visible: page.step.resolvedBinaryPath !== ""
                    horizontalAlignment: Text.AlignRight
                    text: page.step.resolvedBinaryPath
                    textFormat: Text.PlainText
                    elide: Text.ElideMiddle
                    maximumLineCount: 1
                    wrapMode: Text.NoWrap
                    font.family: "monospace"
                    font.pixelSize: 10
                    color: LauncherPalette.secondaryText
                }

                Item {
                    Layout.fillWidth: true
                    visible: page.step.resolvedBinaryPath === ""
                }

                SettingsButton {
                    objectName: "orv.onboarding.claude.recheck"
                    text: "Re-check"
                    onClicked: page.step.recheck()
                }
            }
        }

        Rectangle {
            objectName: "orv.onboarding.claude.manual"
            Layout.fillWidth: true
            implicitHeight: manual.implicitHeight + 2 * 14
            radius: 10
            color: Qt.rgba(LauncherPalette.quaternaryFill.r, LauncherPalette.quaternaryFill.g,
                           LauncherPalette.quaternaryFill.b,
                           LauncherPalette.quaternaryFill.a * 0.4)

            ColumnLayout {
                id: manual
                anchors.fill: parent
                anchors.margins: 14
                spacing: 12

                Text {
                    text: "INSTALL MANUAL"
                    textFormat: Text.PlainText
                    font.pixelSize: 10
                    font.weight: Font.DemiBold
                    font.letterSpacing: 0.6
                    color: LauncherPalette.secondaryText
                }

                NumberedStep {
                    Layout.fillWidth: true
                    number: 1
                    title: "Install the CLI"

                    Button {
                        id: docs
                        objectName: "orv.onboarding.claude.docs"
                        flat: true
                        padding: 0
                        font.pixelSize: 12
                        onClicked: page.step.openInstallDocs()
                        background: Item {}
                        contentItem: RowLayout {
                            spacing: 6

                            SymbolIcon {
                                Layout.preferredWidth: 12
                                Layout.preferredHeight: 12
                                name: "globe"
                                color: LauncherPalette.accent
                            }
                            Text {
                                text: "Official installer on Anthropic's docs"
                                textFormat: Text.PlainText
                                font.pixelSize: docs.font.pixelSize
                                font.underline: docs.hovered
                                color: LauncherPalette.accent
                            }
                            SymbolIcon {
                                Layout.preferredWidth: 9
                                Layout.preferredHeight: 9
                                name: "arrow.up.right"
                                color: LauncherPalette.accent
                            }
                        }
                    }

                    Text {
                        text: "Or one of:"
                        textFormat: Text.PlainText
                        font.pixelSize: 11
                        color: LauncherPalette.secondaryText
                    }

                    CommandSnippet {
                        objectName: "orv.onboarding.claude.npm"
                        Layout.fillWidth: true
                        command: "npm install -g @anthropic-ai/claude-code"
                        onCopyRequested: command => page.step.copy(command)
                    }

                    CommandSnippet {
                        objectName: "orv.onboarding.claude.brew"
                        Layout.fillWidth: true
                        command: "brew install claude-code"
                        onCopyRequested: command => page.step.copy(command)
                    }
                }

                NumberedStep {
                    Layout.fillWidth: true
                    number: 2
                    title: "Authenticate"

                    Text {
                        text: "From a terminal:"
                        textFormat: Text.PlainText
                        font.pixelSize: 11
                        color: LauncherPalette.secondaryText
                    }

                    CommandSnippet {
                        objectName: "orv.onboarding.claude.login"
                        Layout.fillWidth: true
                        command: "claude /login"
                        onCopyRequested: command => page.step.copy(command)
                    }

                    Text {
                        Layout.fillWidth: true
                        text: "Orv detects credentials automatically once the OAuth flow finishes."
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        font.pixelSize: 11
                        color: LauncherPalette.secondaryText
                    }
                }
            }
        }
    }
}
