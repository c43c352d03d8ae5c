// SPDX-License-Identifier: GPL-3.0-or-later
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Orv.Settings
import Orv.Shell
import Orv.ViewKit

// The onboarding window's content: the step the flow is on, sliding in from
// the trailing edge as the previous one leaves towards the leading edge, and
// under it the footer with the step dots, "Skip for now" (on every step but
// the last) and the primary button, which Return presses.
Item {
    id: root

    // The steps and their two buttons.
    required property OnboardingFlow flow
    // The permissions step's rows.
    required property PermissionRows permissionRows
    // The `claude` step's state and actions.
    required property OnboardingClaudeStep claudeStep
    // The done step's hot keys and login switch.
    required property OnboardingDoneStep doneStep
    // Names combinations and reads recorded key presses.
    required property KeyComboTranslator keyCombos
    // Releases Orv's hot keys while one is recorded; null: none.
    property HotkeySuspender hotkeySuspender: null
    // A compositing manager runs: the material is translucent.
    property bool translucent: false
    // How long a step change takes, in milliseconds; tests set 0.
    property int transitionDuration: 450
    // How long the welcome texts take to fade in, in milliseconds.
    property int revealDuration: 500
    // A hot key of the done step is being recorded.
    property bool recording: false

    objectName: "orv.onboarding"
    implicitWidth: 720
    implicitHeight: 580

    // The material, opaque without a compositing manager, and the theme's
    // wash over it.
    Rectangle {
        anchors.fill: root
        color: root.translucent ? LauncherPalette.thinMaterial
                                : Qt.rgba(LauncherPalette.thinMaterial.r,
                                          LauncherPalette.thinMaterial.g,
                                          LauncherPalette.thinMaterial.b, 1)
    }
    Rectangle {
        anchors.fill: root
        color: LauncherPalette.wash
    }

    Shortcut {
        sequences: ["Return", "Enter"]
        // A recorder takes every key while it records.
        enabled: !root.recording
        onActivated: root.flow.advanceOnboardingStep()
    }

    ColumnLayout {
        anchors.fill: root
        spacing: 0

        StackView {
            id: steps
            objectName: "orv.onboarding.steps"
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.leftMargin: 44
            Layout.rightMargin: 44
            Layout.topMargin: 56
            Layout.bottomMargin: 24
            clip: true
            initialItem: root.stepView(root.flow.step)

            replaceEnter: Transition {
                ParallelAnimation {
                    NumberAnimation {
                        property: "x"
                        from: steps.width
                        to: 0
                        duration: root.transitionDuration
                        easing.type: Easing.OutCubic
                    }
                    NumberAnimation {
                        property: "opacity"
                        from: 0
                        to: 1
                        duration: root.transitionDuration
                        easing.type: Easing.OutCubic
                    }
                }
            }
            replaceExit: Transition {
                ParallelAnimation {
                    NumberAnimation {
                        property: "x"
                        from: 0
                        to: -steps.width
                        duration: root.transitionDuration
                        easing.type: Easing.OutCubic
                    }
                    NumberAnimation {
                        property: "opacity"
                        from: 1
                        to: 0
                        duration: root.transitionDuration
                        easing.type: Easing.OutCubic
                    }
                }
            }

            Connections {
                target: root.flow
                function onStepChanged() {
                    steps.replace(root.stepView(root.flow.step));
                }
            }
        }

        // The footer: a divider along its top, the dots, the two buttons.
        Rectangle {
            objectName: "orv.onboarding.footer"
            Layout.fillWidth: true
            implicitHeight: footer.implicitHeight + 2 * 18
            color: root.translucent ? LauncherPalette.thinMaterial
                                    : Qt.rgba(LauncherPalette.thinMaterial.r,
                                              LauncherPalette.thinMaterial.g,
                                              LauncherPalette.thinMaterial.b, 1)

            Rectangle {
                anchors.top: parent.top
                width: parent.width
                height: 1
                color: LauncherPalette.separator
                opacity: 0.3
            }

            RowLayout {
                id: footer
                anchors.fill: parent
                anchors.leftMargin: 28
                anchors.rightMargin: 28
                anchors.topMargin: 18
                anchors.bottomMargin: 18
                spacing: 14

                Row {
                    objectName: "orv.onboarding.dots"
                    Layout.alignment: Qt.AlignVCenter
                    spacing: 7

                    Repeater {
                        model: root.flow.stepCount
                        delegate: Rectangle {
                            id: dot
                            required property int index
                            readonly property bool reached: dot.index <= root.flow.step

                            objectName: "orv.onboarding.dot." + dot.index
                            width: dot.index === root.flow.step ? 18 : 7
                            height: 7
                            radius: 3.5
                            color: dot.reached ? LauncherPalette.accent
                                               : Qt.rgba(LauncherPalette.secondaryText.r,
                                                         LauncherPalette.secondaryText.g,
                                                         LauncherPalette.secondaryText.b, 0.3)

                            Behavior on width {
                                NumberAnimation {
                                    duration: root.transitionDuration
                                    easing.type: Easing.OutBack
                                }
                            }
                        }
                    }
                }

                Item {
                    Layout.fillWidth: true
                }

                Button {
                    id: skip
                    objectName: "orv.onboarding.skip"
                    Layout.alignment: Qt.AlignVCenter
                    visible: root.flow.offersSkip
                    text: "Skip for now"
                    flat: true
                    leftPadding: 8
                    rightPadding: 8
                    font.pixelSize: 13
                    onClicked: root.flow.finishOnboarding()
                    background: Rectangle {
                        radius: 6
                        color: skip.down ? LauncherPalette.chipFill : "transparent"
                        border.width: skip.visualFocus ? 2 : 0
                        border.color: LauncherPalette.selectionStroke
                    }
                    contentItem: Text {
                        text: skip.text
                        textFormat: Text.PlainText
                        font: skip.font
                        color: LauncherPalette.secondaryText
                        verticalAlignment: Text.AlignVCenter
                    }
                }

                Button {
                    id: primary
                    objectName: "orv.onboarding.primary"
                    Layout.alignment: Qt.AlignVCenter
                    text: root.flow.primaryTitle
                    leftPadding: 16
                    rightPadding: 16
                    topPadding: 7
                    bottomPadding: 7
                    font.pixelSize: 13
                    font.weight: Font.DemiBold
                    onClicked: root.flow.advanceOnboardingStep()
                    background: Rectangle {
                        implicitHeight: 30
                        radius: 7
                        color: primary.down ? Qt.darker(LauncherPalette.accent, 1.15)
                                            : LauncherPalette.accent
                        border.width: primary.visualFocus ? 2 : 0
                        border.color: LauncherPalette.selectionStroke
                    }
                    contentItem: Text {
                        objectName: "orv.onboarding.primary.title"
                        text: primary.text
                        textFormat: Text.PlainText
                        font: primary.font
                        color: "white"
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                    }
                }
            }
        }
    }

    // The view of `step`.
    function stepView(step: int): Component {
        switch (step) {
        case OnboardingFlow.Welcome:
            return welcomeStep;
        case OnboardingFlow.Permissions:
            return permissionsStep;
        case OnboardingFlow.ClaudeCLI:
            return claudeStepView;
        }
        return doneStepView;
    }

    Component {
        id: welcomeStep
        WelcomeStep {
            flow: root.flow
            revealDuration: root.revealDuration
        }
    }
    Component {
        id: permissionsStep
        PermissionsStep {
            rows: root.permissionRows
        }
    }
    Component {
        id: claudeStepView
        ClaudeCLIStep {
            step: root.claudeStep
        }
    }
    Component {
        id: doneStepView
        DoneStep {
            id: donePage
            step: root.doneStep
            translator: root.keyCombos
            suspender: root.hotkeySuspender
            onRecordingChanged: root.recording = donePage.recording
        }
    }
}
