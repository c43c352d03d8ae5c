// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls.Basic
import Orv.ViewKit
import Orv.Conversation

// A transcript on the window's background, for screenshots.
Rectangle {
    id: sheet

    required property QtObject session
    readonly property alias transcript: view

    color: LauncherPalette.dark ? "#1e1e1e" : "#ffffff"

    ChatTranscriptView {
        id: view
        objectName: "orv.test.transcript"
        anchors.fill: parent
        session: sheet.session
    }
}
