// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls.Basic
import Orv.ViewKit
import Orv.Conversation

// One chat reply on the window's background, for screenshots.
Rectangle {
    required property string raw

    width: 560
    height: reply.height + 32
    color: LauncherPalette.dark ? "#1e1e1e" : "#ffffff"

    ChatMarkdownView {
        id: reply
        x: 16
        y: 16
        width: parent.width - 32
        raw: parent.raw
    }
}
