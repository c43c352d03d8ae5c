// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Orv.Conversation
import Orv.ViewKit

// A multi-line plain-text field that styles markdown as it is typed (the
// text stays plain), grows with its content between minHeight and
// maxHeight, follows the caret without a scroll bar past that, submits on
// Return and puts a line feed in place of the selection on Shift+Return.
// Its owner lays it out at `dynamicHeight`, which follows on a later turn.
// (Qt 6.4's qmllint takes Qt.callLater, a method, for a plain property.)
Flickable {
    id: field

    // The text, both ways: edits are written back, outside changes taken.
    property string text: ""
    // Drawn at (0, 6) while the text is empty.
    property string placeholder: ""
    // The text's font, sized in points.
    property font baseFont: Qt.font({pointSize: 10.5})
    property real minHeight: 24
    property real maxHeight: 220
    // The height the field wants: its text's height and 12, within the
    // bounds; written a turn after a change of more than 0.5.
    property real dynamicHeight: minHeight
    // The edit, for owners that move the selection.
    readonly property alias textEdit: edit

    // Return was pressed (without Shift).
    signal submitted()
    // A key is pressed, before the edit sees it: an owner's shortcuts accept
    // the event to keep it from the edit (Qt's own Ctrl+E, for one).
    signal keyPressed(var event)

    // Wraps the selection (or the caret) in `prefix` and `suffix`
    // (`prefix` when empty), keeping the inner text selected.
    function wrapSelection(prefix: string, suffix: string) {
        const shown = styling.wrapSelection(edit.selectionStart, edit.selectionEnd, prefix,
                                            suffix);
        edit.select(shown[0], shown[1]);
    }

    // Puts `prefix` at the start of the selection's first line, or takes it
    // off.
    function toggleLinePrefix(prefix: string) {
        styling.toggleLinePrefix(edit.selectionStart, prefix);
    }

    function updateHeight() {
        const wanted = Math.min(field.maxHeight,
                                Math.max(field.minHeight, edit.contentHeight + 12));
        if (Math.abs(wanted - field.dynamicHeight) > 0.5)
            field.dynamicHeight = wanted;
    }

    objectName: "orv.markdownTextView"
    implicitHeight: field.dynamicHeight
    contentWidth: width
    contentHeight: edit.height
    clip: true
    boundsBehavior: Flickable.StopAtBounds
    interactive: contentHeight > height

    onTextChanged: {
        if (edit.text !== field.text)
            edit.text = field.text;
    }
    Component.onCompleted: {
        edit.text = field.text;
        Qt.callLater(field.updateHeight); // qmllint disable type
    }
    onMinHeightChanged: Qt.callLater(field.updateHeight) // qmllint disable type
    onMaxHeightChanged: Qt.callLater(field.updateHeight) // qmllint disable type

    TextEdit {
        id: edit
        objectName: "orv.markdownTextView.edit"
        width: field.width
        topPadding: 6
        bottomPadding: 6
        focus: true
        textFormat: TextEdit.PlainText
        wrapMode: TextEdit.Wrap
        selectByMouse: true
        persistentSelection: true
        font: field.baseFont
        color: LauncherPalette.primaryText
        selectionColor: LauncherPalette.selectionFill
        selectedTextColor: LauncherPalette.primaryText

        onTextChanged: {
            if (field.text !== edit.text)
                field.text = edit.text;
        }
        onContentHeightChanged: Qt.callLater(field.updateHeight) // qmllint disable type
        onCursorRectangleChanged: {
            const rect = edit.cursorRectangle;
            if (rect.y < field.contentY)
                field.contentY = rect.y;
            else if (rect.y + rect.height + 6 > field.contentY + field.height)
                field.contentY = rect.y + rect.height + 6 - field.height;
        }

        Keys.onPressed: event => {
            field.keyPressed(event);
            if (event.accepted)
                return;
            // The clipboard's text in one insertion: the edit's own paste
            // copies a long text through a document of its own first.
            if (event.matches(StandardKey.Paste) && !edit.readOnly) {
                event.accepted = styling.paste(edit.selectionStart, edit.selectionEnd);
                return;
            }
            if (event.key !== Qt.Key_Return && event.key !== Qt.Key_Enter)
                return;
            event.accepted = true;
            if (event.modifiers & Qt.ShiftModifier) {
                edit.remove(edit.selectionStart, edit.selectionEnd);
                edit.insert(edit.cursorPosition, "\n");
            } else {
                field.submitted();
            }
        }
    }

    Text {
        objectName: "orv.markdownTextView.placeholder"
        x: 0
        y: 6
        width: field.width
        visible: edit.text === "" && field.placeholder !== ""
        text: field.placeholder
        textFormat: Text.PlainText
        font: field.baseFont
        color: LauncherPalette.tertiaryText
        elide: Text.ElideRight
    }

    LongTextCulling {
        id: culling
        textEdit: edit
    }

    MarkdownInputStyling {
        id: styling
        document: edit.textDocument
        baseFont: field.baseFont
        textColor: LauncherPalette.primaryText
        dimColor: LauncherPalette.tertiaryText
        accentColor: LauncherPalette.accent

        onRestyledLater: culling.redraw()
    }
}
