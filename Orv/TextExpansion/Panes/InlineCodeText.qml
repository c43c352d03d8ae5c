// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Orv.ViewKit

// One of the panes' own fixed texts, its `backquoted` runs set as inline
// code. The rich text is built here from `source`, every run escaped, so
// only texts written in these files may go through it: text a user typed
// is always shown plain.
Text {
    id: label

    // The text, its code runs between backquotes.
    required property string source

    function escaped(run) {
        return run.replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;")
    }

    text: label.source.split("`").map((run, index) => index % 2 === 1
                                          ? "<code>" + label.escaped(run) + "</code>"
                                          : label.escaped(run)).join("")
    textFormat: Text.RichText
    wrapMode: Text.Wrap
    font.pixelSize: 11
    color: LauncherPalette.secondaryText
}
