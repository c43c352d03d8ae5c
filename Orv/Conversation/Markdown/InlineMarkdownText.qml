// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls.Basic
import Orv.ViewKit
import Orv.Conversation

// One block's text: its inline markup becomes character formats of the
// edit's own document, never HTML. With `readsMarkdown` false it shows as
// typed. Links open only on http, https and mailto.
TextEdit {
    id: edit

    // The text to show.
    property string markdown
    // Whether inline markup is read; false shows the text as typed.
    property bool readsMarkdown: true
    // Extra space between wrapped lines.
    property real lineSpacing: 0

    readOnly: true
    selectByMouse: true
    persistentSelection: false
    activeFocusOnPress: false
    textFormat: TextEdit.PlainText
    wrapMode: TextEdit.Wrap
    color: LauncherPalette.primaryText
    selectionColor: LauncherPalette.selectionStroke
    selectedTextColor: LauncherPalette.primaryText
    onLinkActivated: link => Markdown.openLink(link)

    MarkdownDocument {
        document: edit.textDocument
        text: edit.markdown
        content: edit.readsMarkdown ? MarkdownDocument.Inline : MarkdownDocument.Plain
        linkColor: LauncherPalette.accent
        lineSpacing: edit.lineSpacing
    }

    HoverHandler {
        cursorShape: edit.hoveredLink !== "" ? Qt.PointingHandCursor : Qt.IBeamCursor
    }
}
