// SPDX-License-Identifier: GPL-3.0-or-later
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Orv.ViewKit
import Orv.LauncherViews

// Where the software update stands, right of the search field: the install
// button for an available update, a status pill with a spinner while a
// check, download or installation runs, the error pill after a failure, and
// nothing while up to date. Its one action starts the user's check.
Item {
    id: pill

    // The application's UpdateManager; null shows nothing.
    property QtObject manager: null

    // What is shown: "hidden", "install", "status" or "error".
    readonly property string kind: content.kind
    // The tooltip of what is shown.
    readonly property string toolTip: content.toolTip

    readonly property color green: Qt.hsva(0.36, 0.88, 0.95, 1)
    readonly property color orange: Qt.hsva(0.09, 0.92, 0.95, 1)
    readonly property color iconGreen: Qt.hsva(0.36, 0.92, 0.92, 1)
    readonly property color tagGreen: Qt.hsva(0.36, 0.85, 0.90, 0.18)
    readonly property color borderGreen: Qt.hsva(0.36, 0.75, 0.85, 0.5)
    readonly property color red: LauncherPalette.dark ? "#ff453a" : "#ff3b30"
    readonly property color toneColor: content.tone === "green" ? pill.green
        : content.tone === "orange" ? pill.orange
        : content.tone === "red" ? pill.red
        : LauncherPalette.secondaryText

    objectName: "orv.updatePill"
    visible: pill.kind !== "hidden"
    implicitWidth: pill.kind === "install" ? install.implicitWidth
        : pill.kind === "status" ? status.implicitWidth
        : pill.kind === "error" ? error.implicitWidth : 0
    implicitHeight: pill.kind === "install" ? install.implicitHeight
        : pill.kind === "status" ? status.implicitHeight
        : pill.kind === "error" ? error.implicitHeight : 0

    UpdatePillModel {
        id: content
        manager: pill.manager
    }

    Button {
        id: install
        objectName: "orv.updatePill.install"
        visible: pill.kind === "install"
        anchors.centerIn: pill
        leftPadding: 10
        rightPadding: 10
        topPadding: 4
        bottomPadding: 4
        hoverEnabled: true
        ToolTip.visible: install.hovered
        ToolTip.delay: 600
        ToolTip.text: pill.toolTip
        onClicked: content.install()
        background: Rectangle {
            radius: height / 2
            color: LauncherPalette.thinMaterial
            border.width: 0.7
            border.color: pill.borderGreen
        }
        contentItem: Row {
            spacing: 6
            SymbolIcon {
                anchors.verticalCenter: parent.verticalCenter
                width: 14
                height: 14
                name: "arrow.down.circle.fill"
                color: pill.iconGreen
            }
            Label {
                objectName: "orv.updatePill.version"
                anchors.verticalCenter: parent.verticalCenter
                text: content.text
                textFormat: Text.PlainText
                font.family: "monospace"
                font.pixelSize: 11
                font.weight: Font.DemiBold
                color: pill.green
            }
            Label {
                anchors.verticalCenter: parent.verticalCenter
                leftPadding: 7
                rightPadding: 7
                topPadding: 1
                bottomPadding: 1
                text: "install"
                font.pixelSize: 10
                font.weight: Font.Medium
                color: pill.green
                background: Rectangle {
                    radius: height / 2
                    color: pill.tagGreen
                }
            }
        }
    }

    Rectangle {
        id: status
        objectName: "orv.updatePill.status"
        visible: pill.kind === "status"
        anchors.centerIn: pill
        implicitWidth: statusRow.implicitWidth + 20
        implicitHeight: statusRow.implicitHeight + 8
        width: implicitWidth
        height: implicitHeight
        radius: height / 2
        color: LauncherPalette.thinMaterial
        border.width: 0.6
        border.color: Qt.rgba(pill.toneColor.r, pill.toneColor.g, pill.toneColor.b, 0.35)
        ToolTip.visible: statusHover.hovered
        ToolTip.delay: 600
        ToolTip.text: pill.toolTip

        HoverHandler { id: statusHover }
        Row {
            id: statusRow
            anchors.centerIn: status
            spacing: 6
            BusyIndicator {
                objectName: "orv.updatePill.spinner"
                anchors.verticalCenter: parent.verticalCenter
                width: 14
                height: 14
                padding: 0
                running: status.visible
            }
            Label {
                objectName: "orv.updatePill.statusText"
                anchors.verticalCenter: parent.verticalCenter
                text: content.text
                textFormat: Text.PlainText
                font.family: "monospace"
                font.pixelSize: 11
                font.weight: Font.Medium
                color: pill.toneColor
            }
        }
    }

    Rectangle {
        id: error
        objectName: "orv.updatePill.error"
        visible: pill.kind === "error"
        anchors.centerIn: pill
        implicitWidth: errorText.implicitWidth + 16
        implicitHeight: errorText.implicitHeight + 6
        width: implicitWidth
        height: implicitHeight
        radius: height / 2
        color: LauncherPalette.thinMaterial
        ToolTip.visible: errorHover.hovered
        ToolTip.delay: 600
        ToolTip.text: pill.toolTip

        HoverHandler { id: errorHover }
        Label {
            id: errorText
            anchors.centerIn: error
            text: content.text
            textFormat: Text.PlainText
            font.family: "monospace"
            font.pixelSize: 10
            font.weight: Font.Medium
            color: pill.red
        }
    }
}
