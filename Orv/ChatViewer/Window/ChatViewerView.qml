// SPDX-License-Identifier: GPL-3.0-or-later
// The open session is an AgentSession, a type of no QML module, and the
// delegate and the loaded bar read the view's ids; Qt 6.4's qmllint follows
// neither.
// qmllint disable unqualified type
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Orv.ChatViewer
import Orv.Conversation
import Orv.ViewKit

// The chat viewer window's whole content: the history sidebar beside the
// header, the open conversation over the input bar (or the empty state,
// without an input bar) and the status bar. Each conversation opened gets a
// transcript view of its own, so its scroll position starts anew. The
// history is read again each time the window comes up.
SplitView {
    id: view

    required property ChatWorkspace workspace
    required property ChatWorkspaceService service
    // The input bar's shortcuts, made with the application's keyboard layout.
    required property InputBarKeys keys

    // Reads the history again; the window calls it whenever it is shown.
    function windowShown() {
        view.service.startLoadHistory();
    }

    objectName: "orv.chatViewer.view"
    orientation: Qt.Horizontal
    implicitWidth: 1200
    implicitHeight: 800

    // On the page's colour: the window's own clear colour shows through a
    // translucent separator alone, white in the dark theme.
    handle: Rectangle {
        implicitWidth: 1
        color: LauncherPalette.underPageBackground

        Rectangle {
            anchors.fill: parent
            color: LauncherPalette.separator
        }
    }

    Connections {
        target: view.Window.window
        function onVisibleChanged() {
            if (view.Window.window.visible)
                view.windowShown();
        }
    }
    Component.onCompleted: {
        if (view.Window.window && view.Window.window.visible)
            view.windowShown();
    }

    ChatHistoryList {
        objectName: "orv.chatViewer.sidebar"
        SplitView.minimumWidth: 220
        SplitView.preferredWidth: 260
        SplitView.maximumWidth: 360
        workspace: view.workspace
        service: view.service
    }

    Rectangle {
        SplitView.fillWidth: true
        color: LauncherPalette.underPageBackground

        ColumnLayout {
            anchors.fill: parent
            spacing: 0

            ChatViewerHeader {
                Layout.fillWidth: true
                workspace: view.workspace
                service: view.service
            }

            Rectangle {
                Layout.fillWidth: true
                Layout.preferredHeight: 1
                color: LauncherPalette.separator
            }

            Item {
                id: content
                objectName: "orv.chatViewer.content"
                Layout.fillWidth: true
                Layout.fillHeight: true

                // One transcript view per opened conversation: a new model
                // array for each session makes a new delegate.
                Repeater {
                    model: view.workspace.activeSession ? [view.workspace.activeSession] : []
                    delegate: ChatTranscriptView {
                        required property QtObject modelData
                        objectName: "orv.chatViewer.transcript"
                        width: content.width
                        height: content.height
                        session: modelData
                    }
                }

                Column {
                    objectName: "orv.chatViewer.empty"
                    anchors.centerIn: parent
                    visible: !view.workspace.activeSession
                    spacing: 12

                    SymbolIcon {
                        anchors.horizontalCenter: parent.horizontalCenter
                        width: 44
                        height: 44
                        name: "bubble.left.and.bubble.right"
                        color: LauncherPalette.tertiaryText
                    }
                    Text {
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: "Pick a chat from the sidebar"
                        textFormat: Text.PlainText
                        font.pixelSize: 20
                        color: LauncherPalette.secondaryText
                    }
                    Text {
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: "Or press Ctrl+N to start a new one"
                        textFormat: Text.PlainText
                        font.pixelSize: 16
                        color: LauncherPalette.tertiaryText
                    }
                }
            }

            Loader {
                objectName: "orv.chatViewer.inputBarLoader"
                Layout.fillWidth: true
                active: !!view.workspace.activeSession
                visible: active
                sourceComponent: ChatViewerInputBar {
                    service: view.service
                    keys: view.keys
                }
            }

            ChatViewerStatusBar {
                Layout.fillWidth: true
                workspace: view.workspace
            }
        }
    }
}
