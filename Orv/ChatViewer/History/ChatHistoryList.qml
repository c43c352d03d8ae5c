// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls.Basic
import Orv.ChatViewer
import QtQuick.Layouts
import Orv.ViewKit

// The chat viewer's sidebar: "History" with the "New chat" menu, then the
// stored conversations of the working folder grouped by agent, or
// "Loading…" while they are read again (also over rows already there), or
// "No chats yet". The open conversation's row is highlighted; a click or an
// arrow key on another row opens that conversation. (Not a bound component:
// the list makes its section headers outside this file's context.)
Rectangle {
    id: sidebar

    required property ChatWorkspace workspace
    required property ChatWorkspaceService service

    objectName: "orv.chatViewer.history"
    implicitWidth: 260
    implicitHeight: 600
    color: LauncherPalette.underPageBackground

    ChatHistoryListModel {
        id: rows
        workspace: sidebar.workspace
        service: sidebar.service
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        RowLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 12
            Layout.rightMargin: 12
            Layout.topMargin: 8
            Layout.bottomMargin: 8

            Text {
                Layout.fillWidth: true
                text: "History"
                font.pixelSize: 13
                font.weight: Font.DemiBold
                color: LauncherPalette.secondaryText
            }

            NewChatMenuButton {
                symbolSize: 13
                workspace: sidebar.workspace
                service: sidebar.service
            }
        }

        Rectangle {
            Layout.fillWidth: true
            Layout.preferredHeight: 1
            color: LauncherPalette.separator
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            Column {
                objectName: "orv.chatViewer.history.loading"
                anchors.centerIn: parent
                visible: sidebar.workspace.isLoadingHistory
                spacing: 4

                BusyIndicator {
                    anchors.horizontalCenter: parent.horizontalCenter
                    implicitWidth: 18
                    implicitHeight: 18
                    running: parent.visible
                }

                Text {
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: "Loading…"
                    font.pixelSize: 11
                    color: LauncherPalette.secondaryText
                }
            }

            ListView {
                id: list
                objectName: "orv.chatViewer.history.list"
                anchors.fill: parent
                anchors.topMargin: 4
                visible: !sidebar.workspace.isLoadingHistory && rows.count > 0
                clip: true
                focus: true
                keyNavigationEnabled: false
                highlightFollowsCurrentItem: false
                boundsBehavior: Flickable.StopAtBounds
                currentIndex: rows.activeRow
                model: rows

                // The keyboard's place moves with the open conversation;
                // an arrow moves it on at once and opens the row it reaches.
                function step(delta: int) {
                    const next = Math.max(0, Math.min(rows.count - 1,
                                                      list.currentIndex + delta));
                    if (next === list.currentIndex)
                        return;
                    list.currentIndex = next;
                    list.positionViewAtIndex(next, ListView.Contain);
                    rows.activate(next);
                }

                Connections {
                    target: rows
                    function onActiveRowChanged() {
                        list.currentIndex = rows.activeRow;
                    }
                }

                Keys.onUpPressed: list.step(-1)
                Keys.onDownPressed: list.step(1)

                section.property: "section"
                section.delegate: Text {
                    required property string section

                    objectName: "orv.chatViewer.history.section"
                    width: ListView.view.width
                    leftPadding: 16
                    rightPadding: 16
                    topPadding: 10
                    bottomPadding: 4
                    text: ListView.view.model.groupTitle(Number(section))
                    textFormat: Text.PlainText
                    font.pixelSize: 11
                    font.weight: Font.DemiBold
                    color: LauncherPalette.tertiaryText
                    elide: Text.ElideRight
                }

                delegate: ChatHistoryRow {
                    width: ListView.view.width
                    active: index === ListView.view.model.activeRow
                    onPicked: {
                        ListView.view.forceActiveFocus();
                        ListView.view.currentIndex = index;
                        ListView.view.model.activate(index);
                    }
                }
            }

            Column {
                objectName: "orv.chatViewer.history.empty"
                anchors.centerIn: parent
                visible: !sidebar.workspace.isLoadingHistory && rows.count === 0
                spacing: 8

                SymbolIcon {
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: 28
                    height: 28
                    name: "tray"
                    color: LauncherPalette.tertiaryText
                }

                Text {
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: "No chats yet"
                    font.pixelSize: 12
                    color: LauncherPalette.secondaryText
                }
            }
        }
    }
}
