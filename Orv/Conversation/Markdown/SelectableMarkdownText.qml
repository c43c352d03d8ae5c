// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls.Basic
import Orv.ViewKit
import Orv.Conversation

// A whole markdown text as one selectable run, so one drag selects across
// paragraphs, items and code. Built by attributedMarkdown into the edit's own
// document.
TextEdit {
    id: edit

    // The markdown text to draw.
    required property string raw

    objectName: "orv.markdown.selectable"
    width: parent ? parent.width : implicitWidth
    readOnly: true
    selectByMouse: true
    activeFocusOnPress: false
    textFormat: TextEdit.PlainText
    wrapMode: TextEdit.Wrap
    color: LauncherPalette.primaryText
    selectionColor: LauncherPalette.selectionStroke
    selectedTextColor: LauncherPalette.primaryText
    onLinkActivated: link => Markdown.openLink(link)

    MarkdownDocument {
        document: edit.textDocument
        text: edit.raw
        content: MarkdownDocument.Blocks
        secondaryColor: LauncherPalette.secondaryText
        linkColor: LauncherPalette.accent
        lineSpacing: 2
    }

    HoverHandler {
        cursorShape: edit.hoveredLink !== "" ? Qt.PointingHandCursor : Qt.IBeamCursor
    }
}
