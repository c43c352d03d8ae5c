// SPDX-License-Identifier: GPL-3.0-or-later
pragma ComponentBehavior: Bound
// (Qt 6.4's qmllint takes Qt.callLater, a method, for a plain property:
// its lines say "qmllint disable type".)
import QtQuick
import QtQuick.Layouts
import Orv.ViewKit
import Orv.LauncherViews

// The input row at the top of the launcher panel: the magnifying glass (not
// in multi-line modes), the mode's pill, the search field (or, in a
// multi-line mode, the prompt editor with the pasted attachments under the
// row) and the update pill. It holds no search logic: it edits the search's
// query and reports the keys to its parent.
//
// What the parent (the launcher's root view) provides:
// - `search`: the launcher's search (required);
// - `updateManager`: the application's UpdateManager, or null for no pill;
// - `parentShortcuts`: the key sequences of the parent's own shortcuts while
//   they apply, such as ["Ctrl+K"] while the action panel can open; the
//   field then leaves those keys to them instead of editing with them;
// - handlers of the signals below, which the bar calls from its keys:
//   `onSubmit` (Return, keypad Enter), `onCancel` (Escape), `onArrowUp`,
//   `onArrowDown`, `onTab` (Tab and Shift+Tab; focus never moves) and
//   `onAction(action)` (a shortcut of one of the selected result's actions
//   was pressed; `action` is the resultAction to perform).
// The bar runs the current mode's key bindings itself (each in its own task,
// its toast shown once the command ended). It takes the keyboard when it
// appears and again one turn after a mode change, each time with the query
// it finds selected; `focusInput()` gives it back on request.
FocusScope {
    id: bar

    required property LauncherSearch search
    property QtObject updateManager: null
    property var parentShortcuts: []

    signal submit()
    signal cancel()
    signal arrowUp()
    signal arrowDown()
    signal tab()
    signal action(var action)

    // The current mode takes multi-line input.
    readonly property bool multiline: !!bar.search.currentMode && bar.search.currentMode.multilineInput
    // The current mode's chrome: the prompt's caret, the arrows and the
    // prompt's name; null for none.
    readonly property ModeChrome chrome: bar.search.modeChrome
    // The hint typed so far (undefined for none) and the next hint's index.
    readonly property var animatedPlaceholder: animator.animatedPlaceholder
    property alias placeholderHintIndex: animator.placeholderHintIndex
    // The content height the prompt editor reported, and the input's width.
    property real inputHeight: 26
    property real inputWidth: 0
    // The editor's frame height: its content height within 26 … 150.
    readonly property real editorHeight: Math.min(150, Math.max(26, bar.inputHeight))
    // What the field shows while empty: the mode's placeholder, else the
    // hint typed so far (also an empty one), else "Search apps…".
    readonly property string placeholderText: bar.search.currentMode
        ? bar.search.currentMode.placeholder
        : (bar.animatedPlaceholder !== undefined ? bar.animatedPlaceholder : "Search apps…")
    // The input holds the keyboard.
    readonly property bool focused: bar.multiline
        ? editor.input.activeFocus
        : field.activeFocus
    // The bar is on screen.
    readonly property bool shown: bar.visible && bar.Window.window !== null
                                  && bar.Window.window.visible

    // The mode id the change handler saw last ("" at the root).
    property string lastModeID: ""
    // Between a mode change and the turn after it: the query the change
    // set, which typing does not count as.
    property bool modeChangePending: false
    property string queryOfModeChange: ""
    // The field is writing what the user typed into the query.
    property bool typing: false
    property bool started: false

    function modeID() {
        return bar.search.currentMode ? bar.search.currentMode.id : ""
    }
    function focusInput() {
        if (bar.multiline) {
            editor.takeFocus()
        } else {
            field.forceActiveFocus()
        }
    }
    function restartHints() {
        if (bar.shown)
            animator.restartPlaceholderAnimation()
    }
    // Takes the keyboard with `kept`, the query kept from before (a mode's
    // draft, or what a panel shown again in its mode still holds),
    // selected, so that typing replaces it rather than adding to it. Keys
    // typed since (the call can come a turn late) are left as they are.
    function focusKeptQuery(kept: string) {
        bar.focusInput()
        if (!bar.multiline && kept !== "" && field.text === kept)
            field.selectAll()
    }
    // A panel shown again keeps a query only in the mode it kept.
    function appear() {
        bar.focusKeptQuery(bar.search.currentMode ? bar.search.query : "")
        animator.restartPlaceholderAnimation()
    }
    // One turn after a mode change: the query the change set (the mode's
    // draft) is selected.
    function focusAfterModeChange() {
        bar.modeChangePending = false
        bar.focusKeptQuery(bar.queryOfModeChange)
    }

    implicitWidth: 680
    implicitHeight: column.implicitHeight
    onShownChanged: {
        if (!bar.started)
            return
        if (bar.shown)
            bar.appear()
        else
            animator.stopPlaceholderAnimation()
    }
    Component.onCompleted: {
        bar.lastModeID = bar.modeID()
        bar.started = true
        shortcuts.watch(field)
        shortcuts.watch(editor.input)
        if (bar.shown)
            bar.appear()
    }

    PlaceholderHintAnimator {
        id: animator
        search: bar.search
        hints: bar.search.placeholderHints
        onHintIdsChanged: {
            if (bar.started)
                bar.restartHints()
        }
    }

    SearchBarShortcuts {
        id: shortcuts
        search: bar.search
        parentShortcuts: bar.parentShortcuts
    }

    // The current mode's key bindings and the selected result's action
    // shortcuts, live while the panel has the keyboard. Each is held by an
    // empty item of a Repeater, which destroys it with its entry. (Qt 6.4's
    // Instantiator, given a new list, orphans its objects instead: their
    // shortcuts stayed grabbed, and a row's Return action, gone with its row,
    // kept taking Return from every later query.)
    Repeater {
        model: shortcuts.entries
        delegate: Item {
            id: holder

            required property var modelData
            required property int index

            Shortcut {
                sequence: holder.modelData.sequence
                context: Qt.WindowShortcut
                enabled: bar.shown
                onActivated: {
                    if (holder.modelData.binding >= 0)
                        bar.search.runKeyBinding(holder.modelData.binding)
                    else
                        bar.action(shortcuts.actionAt(holder.index))
                }
            }
        }
    }

    Connections {
        target: bar.search
        function onQueryChanged() {
            if (bar.modeChangePending && !bar.typing)
                bar.queryOfModeChange = bar.search.query
            bar.restartHints()
        }
        function onCurrentModeChanged() {
            const id = bar.modeID()
            if (id === bar.lastModeID)
                return
            bar.lastModeID = id
            bar.restartHints()
            bar.modeChangePending = true
            bar.queryOfModeChange = bar.search.query
            Qt.callLater(bar.focusAfterModeChange) // qmllint disable type
        }
    }

    // What the update pill shows, known without making the pill.
    UpdatePillModel {
        id: updateState
        manager: bar.updateManager
    }

    Column {
        id: column
        width: bar.width

        Item {
            id: inputRow
            width: column.width
            height: bar.multiline ? row.implicitHeight + 32 : Math.max(60, row.implicitHeight)

            RowLayout {
                id: row
                x: 18
                y: bar.multiline ? 16 : (inputRow.height - row.height) / 2
                width: inputRow.width - 36
                spacing: 10

                SymbolIcon {
                    objectName: "orv.searchBar.magnifier"
                    visible: !bar.multiline
                    Layout.preferredWidth: 20
                    Layout.preferredHeight: 20
                    Layout.alignment: Qt.AlignVCenter
                    name: "magnifyingglass"
                    color: LauncherPalette.secondaryText
                }

                ModePill {
                    objectName: "orv.searchBar.modePill"
                    visible: !!bar.search.currentMode
                    mode: bar.search.currentMode
                    Layout.alignment: bar.multiline ? Qt.AlignTop : Qt.AlignVCenter
                    Layout.topMargin: bar.multiline ? 1 : 0
                }

                Item {
                    id: inputArea
                    Layout.fillWidth: true
                    Layout.alignment: bar.multiline ? Qt.AlignTop : Qt.AlignVCenter
                    Layout.preferredHeight: bar.multiline ? bar.editorHeight : field.height
                    onWidthChanged: {
                        if (Math.abs(inputArea.width - bar.inputWidth) > 0.5)
                            bar.inputWidth = inputArea.width
                    }

                    // The ghost completion: a transparent copy of the query,
                    // then the rest in the tertiary colour. Display only.
                    // Placed by bindings as the text changes, not by a Row:
                    // a positioner places in the frame's polish, which asks
                    // for one more frame after it at every key.
                    Item {
                        id: ghost
                        objectName: "orv.searchBar.ghost"
                        visible: !bar.multiline && bar.search.inlineCompletion !== ""
                        x: field.leftPadding
                        width: ghostQuery.implicitWidth + ghostCompletion.implicitWidth
                        height: Math.max(ghostQuery.implicitHeight, ghostCompletion.implicitHeight)
                        anchors.verticalCenter: inputArea.verticalCenter
                        Accessible.ignored: true
                        Text {
                            id: ghostQuery
                            text: bar.search.query
                            textFormat: Text.PlainText
                            font: field.font
                            color: "transparent"
                        }
                        Text {
                            id: ghostCompletion
                            objectName: "orv.searchBar.completion"
                            x: ghostQuery.implicitWidth
                            text: bar.search.inlineCompletion
                            textFormat: Text.PlainText
                            font: field.font
                            color: LauncherPalette.tertiaryText
                        }
                    }

                    // A plain text input drawn as the style's text field
                    // was, without its background: the launch's hidden
                    // panel then loads no controls module (their types
                    // cost more to register than the rest of the panel
                    // takes to build). What the field did beyond the text
                    // input is here: the placeholder over it, the padding
                    // at its left (a long query scrolled sideways is cut
                    // there), Tab focus, the placeholder as the accessible
                    // description, and the other mouse buttons (a middle
                    // click pastes the X11 selection).
                    Item {
                        id: fieldClip
                        x: 4
                        // The caret at the end of a long query shows whole.
                        width: inputArea.width - fieldClip.x + field.cursorRectangle.width
                        height: field.height
                        anchors.verticalCenter: inputArea.verticalCenter
                        clip: true

                        TextInput {
                            id: field
                            objectName: "orv.searchField"

                            // What the field shows while it is empty.
                            property string placeholderText: bar.placeholderText

                            visible: !bar.multiline
                            enabled: !bar.multiline
                            width: inputArea.width
                            height: Math.max(field.contentHeight, placeholder.implicitHeight)
                            x: -fieldClip.x
                            leftPadding: 4
                            verticalAlignment: TextInput.AlignVCenter
                            activeFocusOnTab: true
                            text: bar.search.query
                            color: LauncherPalette.primaryText
                            selectionColor: LauncherPalette.accent
                            selectedTextColor: "white"
                            font.pixelSize: 22
                            font.weight: Font.Light
                            selectByMouse: true
                            Accessible.role: Accessible.EditableText
                            Accessible.description: field.placeholderText

                            AllMouseButtons {
                                target: field
                            }

                            Text {
                                id: placeholder
                                objectName: "orv.searchField.placeholder"
                                x: field.leftPadding
                                y: field.topPadding
                                width: field.width - (field.leftPadding + field.rightPadding)
                                height: field.height - (field.topPadding + field.bottomPadding)
                                text: field.placeholderText
                                font: field.font
                                color: LauncherPalette.tertiaryText
                                verticalAlignment: field.verticalAlignment
                                visible: !field.length && !field.preeditText
                                elide: Text.ElideRight
                                renderType: field.renderType
                            }

                            onTextChanged: {
                                if (field.text !== bar.search.query) {
                                    bar.typing = true
                                    bar.search.query = field.text
                                    bar.typing = false
                                }
                            }
                            // Modifiers do not matter: Ctrl+Up is Up.
                            Keys.onPressed: event => {
                                switch (event.key) {
                                case Qt.Key_Return:
                                case Qt.Key_Enter:
                                    bar.submit()
                                    break
                                case Qt.Key_Escape:
                                    bar.cancel()
                                    break
                                case Qt.Key_Up:
                                    bar.arrowUp()
                                    break
                                case Qt.Key_Down:
                                    bar.arrowDown()
                                    break
                                case Qt.Key_Tab:
                                case Qt.Key_Backtab:
                                    bar.tab()
                                    break
                                default:
                                    return
                                }
                                event.accepted = true
                            }
                        }
                    }

                    // The mode's placeholder while the prompt is empty.
                    Text {
                        objectName: "orv.searchBar.promptPlaceholder"
                        visible: bar.multiline && bar.search.query === ""
                        width: inputArea.width
                        text: bar.placeholderText
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        font.pixelSize: 17
                        color: LauncherPalette.tertiaryText
                    }

                    PromptEditor {
                        id: editor
                        objectName: "orv.searchBar.editor"
                        visible: bar.multiline
                        width: inputArea.width
                        height: bar.editorHeight
                        text: bar.search.query
                        reportedHeight: bar.inputHeight
                        layoutWidth: bar.inputWidth
                        fontSize: 17
                        pasteLargeText: text => bar.search.registerPastedText(text)
                        // The mode's name for it, else one of the bar's.
                        inputName: bar.chrome !== null && bar.chrome.promptName !== ""
                                   ? bar.chrome.promptName : "orv.searchBar.prompt"
                        // Without a chrome the token stays where it was:
                        // coming and going restores nothing.
                        caretRestoreToken: bar.chrome !== null ? bar.chrome.caretRestoreToken
                                                               : editor.lastRestoreToken
                        caretRestoreLocation: bar.chrome !== null ? bar.chrome.caretRestoreLocation
                                                                  : 0
                        arrowsNavigateList: bar.chrome !== null && bar.chrome.listNavigation
                        onEdited: text => bar.search.query = text
                        onHeightReported: height => bar.inputHeight = height
                        onSubmit: bar.submit()
                        onCancel: bar.cancel()
                        onTab: bar.tab()
                        onArrowUp: bar.arrowUp()
                        onArrowDown: bar.arrowDown()
                        onPasteImage: pngData => bar.search.registerPastedImage(pngData)
                        onCaretMoved: location => {
                            if (bar.multiline && bar.chrome !== null)
                                bar.chrome.caretLocation = location
                        }
                    }
                }

                // Made only while there is something to show: most runs are
                // up to date from start to end, and the launch need not make
                // the pill's controls. (Qt 6.4's Loader cannot make a
                // component bound to this file: it loads the pill's own file.)
                Loader {
                    id: updatePill
                    objectName: "orv.searchBar.updatePill"
                    active: updateState.kind !== "hidden"
                    visible: updatePill.active
                    Layout.alignment: bar.multiline ? Qt.AlignTop : Qt.AlignVCenter
                    Layout.rightMargin: 12
                    source: "UpdatePill.qml"
                    onLoaded: {
                        const pill = updatePill.item as UpdatePill
                        pill.manager = Qt.binding(() => bar.updateManager)
                    }
                }
            }
        }

        // The chips' row, made at the first attachment, as most uses never
        // paste one, and kept from then on. (Qt 6.4's Loader cannot make a
        // component bound to this file: it loads the row's own file.)
        Loader {
            id: attachments
            objectName: "orv.searchBar.attachments"
            visible: bar.multiline && bar.search.attachments.length > 0
            width: column.width
            height: visible ? implicitHeight : 0
            function makeOnceShown() {
                if (attachments.visible && attachments.status === Loader.Null)
                    attachments.setSource("AttachmentsRow.qml", {"search": bar.search})
            }
            onVisibleChanged: attachments.makeOnceShown()
            Component.onCompleted: attachments.makeOnceShown()
        }
    }
}
