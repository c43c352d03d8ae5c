// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Orv.ViewKit

// One stored conversation of a history list (the "agentSessionRow"
// renderer): a clock, the first prompt on one line, and the turns with how
// long ago the conversation was last active. It reads the result's
// `agentSessionRowData`, never its title, subtitle or agent, so the History
// of all agents shows no agent name here. Any other result draws nothing.
// The list handles clicks, keys and accessibility.
Control {
    id: row

    required property var result
    required property bool selected

    readonly property bool showsSession: !!row.result
                                         && row.result.rendererKey === "agentSessionRow"
    readonly property bool hasRowData: showsSession && !!row.result.rowData
                                       && row.result.rowData.kind === "agentSession"
    readonly property string firstPrompt: hasRowData ? row.result.rowData.firstPrompt : ""
    readonly property string turnText: hasRowData ? row.result.rowData.turnText : ""
    readonly property string dateText: hasRowData ? row.result.rowData.dateText : ""

    objectName: "orv.agent.sessionRow"
    // Nothing in the row answers the pointer (its controls inherit this):
    // no hover walk of the rows each frame they move under a still pointer.
    hoverEnabled: false
    width: parent ? parent.width : implicitWidth
    leftPadding: 10
    rightPadding: 10
    topPadding: 6
    bottomPadding: 6
    implicitWidth: showsSession ? implicitContentWidth + leftPadding + rightPadding : 0
    implicitHeight: showsSession ? implicitContentHeight + topPadding + bottomPadding : 0
    visible: showsSession

    background: Rectangle {
        objectName: "orv.agent.sessionRow.background"
        radius: 6
        color: row.selected ? LauncherPalette.accent : "transparent"
    }

    contentItem: RowLayout {
        spacing: 10

        Item {
            Layout.preferredWidth: 24
            Layout.preferredHeight: 14
            Layout.alignment: Qt.AlignVCenter

            SymbolIcon {
                objectName: "orv.agent.sessionRow.symbol"
                anchors.centerIn: parent
                width: 14
                height: 14
                name: "clock.arrow.circlepath"
                color: row.selected ? "white" : LauncherPalette.secondaryText
            }
        }

        ColumnLayout {
            Layout.alignment: Qt.AlignVCenter
            Layout.fillWidth: true
            spacing: 2

            Text {
                objectName: "orv.agent.sessionRow.prompt"
                Layout.fillWidth: true
                // One line: a prompt of several lines shows its first,
                // cut with an ellipsis.
                text: row.firstPrompt
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                wrapMode: Text.NoWrap
                font.pixelSize: 13
                color: row.selected ? "white" : LauncherPalette.primaryText
            }

            Text {
                objectName: "orv.agent.sessionRow.detail"
                Layout.fillWidth: true
                text: row.turnText + " · " + row.dateText
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                wrapMode: Text.NoWrap
                font.pixelSize: 11
                color: row.selected ? Qt.rgba(1, 1, 1, 0.85) : LauncherPalette.secondaryText
            }
        }
    }
}
