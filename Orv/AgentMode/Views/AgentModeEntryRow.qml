// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Orv.ViewKit

// The root row that offers an agent's mode (the "agentModeEntry" renderer):
// the agent's icon and name, its runtime with the hint that Tab enters the
// mode, and a "Tab" badge. It reads the result's icon and its details
// `agentName` and `runtimeName`, never its title or subtitle. Any other
// result draws nothing. The list handles clicks, keys and accessibility.
Control {
    id: row

    required property var result
    required property bool selected

    readonly property bool showsEntry: !!row.result
                                       && row.result.kindName === "AgentModeEntryResult"
    readonly property string agentName: showsEntry && row.result.details
                                        ? (row.result.details.agentName ?? "") : ""
    readonly property string runtimeName: showsEntry && row.result.details
                                          ? (row.result.details.runtimeName ?? "") : ""
    // "systemSymbol" and "asset" draw the agent's own icon; every other kind
    // (a file, an application, a tile, none) draws "sparkles".
    readonly property string iconKind: showsEntry && row.result.icon ? row.result.icon.kind : ""
    readonly property string iconName: showsEntry && row.result.icon ? row.result.icon.name : ""

    objectName: "orv.agent.entryRow"
    width: parent ? parent.width : implicitWidth
    leftPadding: 10
    rightPadding: 10
    topPadding: 6
    bottomPadding: 6
    implicitWidth: showsEntry ? implicitContentWidth + leftPadding + rightPadding : 0
    implicitHeight: showsEntry ? implicitContentHeight + topPadding + bottomPadding : 0
    visible: showsEntry

    background: Rectangle {
        objectName: "orv.agent.entryRow.background"
        radius: 6
        color: row.selected ? Qt.rgba(LauncherPalette.accent.r, LauncherPalette.accent.g,
                                      LauncherPalette.accent.b, 0.25)
                            : "transparent"
    }

    contentItem: RowLayout {
        spacing: 12

        Item {
            Layout.preferredWidth: 28
            Layout.preferredHeight: 28
            Layout.alignment: Qt.AlignVCenter

            SymbolIcon {
                objectName: "orv.agent.entryRow.symbol"
                visible: row.iconKind !== "asset"
                anchors.centerIn: parent
                width: 18
                height: 18
                name: row.iconKind === "systemSymbol" && row.iconName !== "" ? row.iconName
                                                                             : "sparkles"
                color: LauncherPalette.secondaryText
            }
            Image {
                objectName: "orv.agent.entryRow.asset"
                visible: row.iconKind === "asset"
                anchors.fill: parent
                anchors.margins: 3
                // Orv's own images are SVG files under this resource prefix;
                // one that does not load leaves the frame empty.
                source: row.iconKind === "asset" ? "qrc:/orv/assets/" + row.iconName + ".svg" : ""
                sourceSize.width: 44
                sourceSize.height: 44
                fillMode: Image.PreserveAspectFit
                smooth: true
                cache: false
            }
        }

        ColumnLayout {
            Layout.alignment: Qt.AlignVCenter
            Layout.fillWidth: true
            spacing: 1

            Text {
                objectName: "orv.agent.entryRow.name"
                Layout.fillWidth: true
                text: row.agentName
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                font.pixelSize: 14
                font.weight: Font.Medium
                color: LauncherPalette.primaryText
            }

            Text {
                objectName: "orv.agent.entryRow.hint"
                Layout.fillWidth: true
                text: qsTr("%1 · Press Tab to enter %2 mode").arg(row.runtimeName)
                                                             .arg(row.agentName)
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                font.pixelSize: 11
                color: LauncherPalette.secondaryText
            }
        }

        KeyHintBadge {
            objectName: "orv.agent.entryRow.tab"
            Layout.alignment: Qt.AlignVCenter
            text: qsTr("Tab")
        }
    }
}
