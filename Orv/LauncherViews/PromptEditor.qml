// SPDX-License-Identifier: GPL-3.0-or-later
pragma ComponentBehavior: Bound
// (Qt 6.4's qmllint takes Qt.callLater, a method, for a plain property:
// its lines say "qmllint disable type".)
import QtQuick
import Orv.ViewKit
import Orv.LauncherViews

// The multi-line prompt of the multi-line modes, a plain editor that keeps
// this contract:
// - `text` comes from outside; every edit is reported by `edited`, and a new
//   `text` replaces the content with the caret at the old selection's start,
//   clamped to the end;
// - after each edit, on a later turn, `heightReported` gives the content
//   height (at least 26) when it differs from `reportedHeight` by more than
//   half a point;
// - Return submits, Shift+Return breaks the line, Escape cancels, Tab (and
//   Shift+Tab) calls `tab`, but never with Ctrl, which the mode's bindings
//   take; Up and Down call `arrowUp` / `arrowDown` only while
//   `arrowsNavigateList`, and move the caret otherwise;
// - a paste (Ctrl+V, Shift+Insert, Ctrl+Shift+V) goes through `PromptPaste`:
//   each image calls `pasteImage` with its PNG bytes and inserts nothing; a
//   text asks `pasteLargeText(text)` and inserts the text it answers instead
//   of the selection as a typed edit, or pastes as usual on undefined. A
//   middle click pastes the PRIMARY selection the same way, at the click;
// - every caret move is reported by `caretMoved`; a new `caretRestoreToken`
//   moves the caret to `caretRestoreLocation`, clamped to the text;
// - the text item's accessibility identifier is `inputName`;
// - `placeholderText` shows, on one line, while the text is empty;
// - it takes the keyboard on a later turn whenever it is created or shown,
//   and after every outside text change or caret restore.
Item {
    id: editor

    property string text: ""
    property real reportedHeight: 26
    property real layoutWidth: 0
    property real fontSize: 17
    // function(text) → the text to insert instead, or undefined.
    property var pasteLargeText: null
    property int caretRestoreToken: 0
    property int caretRestoreLocation: 0
    property bool arrowsNavigateList: false
    property string inputName: ""
    property string placeholderText: ""
    // The text item, for the search bar's key handling.
    readonly property alias input: area

    signal edited(string text)
    signal heightReported(real height)
    signal submit()
    signal cancel()
    signal tab()
    signal arrowUp()
    signal arrowDown()
    signal pasteImage(var pngData)
    signal caretMoved(int location)

    // The restore token last acted on; a chrome's tokens start at 0.
    property int lastRestoreToken: 0

    function takeFocus() {
        if (editor.visible && !area.activeFocus)
            area.forceActiveFocus()
    }
    function reportHeight() {
        const height = Math.max(26, Math.ceil(area.contentHeight + area.topPadding
                                              + area.bottomPadding))
        if (Math.abs(height - editor.reportedHeight) > 0.5)
            editor.heightReported(height)
    }
    function restoreCaret() {
        if (editor.caretRestoreToken === editor.lastRestoreToken)
            return
        editor.lastRestoreToken = editor.caretRestoreToken
        area.cursorPosition = Math.max(0, Math.min(editor.caretRestoreLocation, area.length))
        Qt.callLater(editor.takeFocus) // qmllint disable type
    }
    // Replaces the selection with `text` as typing would, so undo follows.
    function insertTyped(text) {
        area.remove(area.selectionStart, area.selectionEnd)
        area.insert(area.cursorPosition, text)
    }
    // The text step of a paste: the token `pasteLargeText` answers, else
    // `fallback()`.
    function pasteText(text, fallback) {
        const token = editor.pasteLargeText
                      ? editor.pasteLargeText(text) // qmllint disable type
                      : undefined
        if (token !== undefined && token !== null)
            editor.insertTyped(token)
        else
            fallback()
    }
    function paste() {
        const content = clipboard.readClipboard()
        if (content.kind === "image")
            return
        if (content.kind === "text")
            editor.pasteText(content.text, () => area.paste())
        else
            area.paste()
    }
    function pasteSelectionAt(x, y) {
        area.cursorPosition = area.positionAt(x, y)
        const content = clipboard.readSelection()
        if (content.kind === "text")
            editor.pasteText(content.text, () => editor.insertTyped(content.text))
    }

    implicitHeight: Math.max(26, area.implicitHeight)
    onTextChanged: {
        if (area.text === editor.text)
            return
        const caret = area.selectionStart
        area.text = editor.text
        area.cursorPosition = Math.min(caret, area.length)
        Qt.callLater(editor.takeFocus) // qmllint disable type
    }
    onCaretRestoreTokenChanged: editor.restoreCaret()
    onLayoutWidthChanged: Qt.callLater(editor.reportHeight) // qmllint disable type
    onVisibleChanged: Qt.callLater(editor.takeFocus) // qmllint disable type
    Component.onCompleted: {
        area.text = editor.text
        editor.restoreCaret()
        Qt.callLater(editor.reportHeight) // qmllint disable type
        Qt.callLater(editor.takeFocus) // qmllint disable type
    }

    PromptPaste {
        id: clipboard
        onImagePasted: pngData => editor.pasteImage(pngData)
    }

    Text {
        objectName: "orv.searchBar.promptPlaceholder"
        visible: editor.text === ""
        width: editor.width
        text: editor.placeholderText
        textFormat: Text.PlainText
        elide: Text.ElideRight
        maximumLineCount: 1
        font.pixelSize: editor.fontSize
        color: LauncherPalette.tertiaryText
    }

    Flickable {
        id: scroller
        anchors.fill: editor
        contentWidth: width
        contentHeight: area.implicitHeight
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        interactive: contentHeight > height

        TextEdit {
            id: area
            objectName: editor.inputName
            width: editor.layoutWidth > 0 ? editor.layoutWidth : scroller.width
            textFormat: TextEdit.PlainText
            wrapMode: TextEdit.Wrap
            selectByMouse: true
            font.pixelSize: editor.fontSize
            color: LauncherPalette.primaryText
            selectionColor: LauncherPalette.accent
            selectedTextColor: "white"
            Accessible.role: Accessible.EditableText

            onTextChanged: {
                if (area.text !== editor.text)
                    editor.edited(area.text)
                Qt.callLater(editor.reportHeight) // qmllint disable type
            }
            onCursorPositionChanged: editor.caretMoved(area.cursorPosition)
            // Keeps the caret in sight when the text is taller than the frame.
            onCursorRectangleChanged: {
                const rect = area.cursorRectangle
                if (rect.y < scroller.contentY)
                    scroller.contentY = rect.y
                else if (rect.y + rect.height > scroller.contentY + scroller.height)
                    scroller.contentY = rect.y + rect.height - scroller.height
            }

            Keys.onPressed: event => {
                const keyEquivalent = event.key === Qt.Key_V
                                    && event.modifiers === Qt.ControlModifier
                if (keyEquivalent || event.matches(StandardKey.Paste)
                        || (event.key === Qt.Key_V
                            && event.modifiers === (Qt.ControlModifier | Qt.ShiftModifier))) {
                    if (keyEquivalent)
                        clipboard.noteKeyEquivalent()
                    editor.paste()
                    event.accepted = true
                    return
                }
                switch (event.key) {
                case Qt.Key_Return:
                case Qt.Key_Enter:
                    if (event.modifiers & Qt.ShiftModifier) {
                        area.remove(area.selectionStart, area.selectionEnd)
                        area.insert(area.cursorPosition, "\n")
                    } else {
                        editor.submit()
                    }
                    break
                case Qt.Key_Escape:
                    editor.cancel()
                    break
                case Qt.Key_Tab:
                case Qt.Key_Backtab:
                    // Ctrl+Tab and Ctrl+Shift+Tab switch tabs in the mode.
                    if (event.modifiers & Qt.ControlModifier)
                        return
                    editor.tab()
                    break
                case Qt.Key_Up:
                    if (!editor.arrowsNavigateList)
                        return
                    editor.arrowUp()
                    break
                case Qt.Key_Down:
                    if (!editor.arrowsNavigateList)
                        return
                    editor.arrowDown()
                    break
                default:
                    return
                }
                event.accepted = true
            }
        }
    }

    // X11's PRIMARY paste, through the same steps as a Ctrl+V. Over the text
    // rather than in it: the text item's own middle click, which it takes
    // before any handler of its own, would paste the text as it is.
    MouseArea {
        anchors.fill: scroller
        acceptedButtons: Qt.MiddleButton
        cursorShape: Qt.IBeamCursor
        onClicked: mouse => editor.pasteSelectionAt(mouse.x + scroller.contentX,
                                                    mouse.y + scroller.contentY)
    }
}
