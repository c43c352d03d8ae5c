// SPDX-License-Identifier: GPL-3.0-or-later
pragma ComponentBehavior: Bound
// (Qt 6.4's qmllint takes Qt.callLater, a method, for a plain property:
// its lines say "qmllint disable type".)
import QtQuick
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
//
// What only a mode draws (the mode's pill; in a multi-line mode, the prompt
// editor) is made when first needed, or on the turn after the bar's first
// frame, and kept: the launch's hidden panel need not make them (the
// editor's text item and the fonts of both cost more than the rest of the
// bar), and a mode entered later finds them made. (Qt 6.4's Loader cannot
// make a component bound to this file: each loads its part's own file and
// binds it here.)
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
        ? bar.editorInput !== null && bar.editorInput.activeFocus
        : field.activeFocus
    // The prompt editor's text item once the editor is made, else null.
    property Item editorInput: null
    // Whether the parts only a mode draws are made (see above).
    property bool modePartsMade: false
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
            bar.makeEditor()
            const made = editor.item as PromptEditor
            made.takeFocus()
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

    // The mode's pill and the prompt editor, each made once (see above);
    // each gets its bindings as it loads.
    function makeModePill() {
        if (modePill.status === Loader.Null)
            modePill.setSource("ModePill.qml", {"mode": bar.search.currentMode})
    }
    function makeEditor() {
        if (editor.status !== Loader.Null)
            return
        editor.setSource("PromptEditor.qml", {
                             "objectName": "orv.searchBar.editor",
                             "text": bar.search.query,
                             "placeholderText": bar.placeholderText,
                             "reportedHeight": bar.inputHeight,
                             "layoutWidth": bar.inputWidth,
                             "inputName": bar.promptName(),
                             "caretRestoreToken": bar.chrome !== null
                                                  ? bar.chrome.caretRestoreToken : 0,
                             "caretRestoreLocation": bar.chrome !== null
                                                     ? bar.chrome.caretRestoreLocation : 0,
                             "arrowsNavigateList": bar.chrome !== null
                                                   && bar.chrome.listNavigation
                         })
    }
    function makeModeParts() {
        bar.modePartsMade = true
        bar.makeModePill()
        bar.makeEditor()
    }
    // The mode's name for the prompt's text item, else one of the bar's.
    function promptName(): string {
        return bar.chrome !== null && bar.chrome.promptName !== "" ? bar.chrome.promptName
                                                                   : "orv.searchBar.prompt"
    }

    implicitWidth: 680
    implicitHeight: column.implicitHeight
    onMultilineChanged: {
        if (bar.multiline)
            bar.makeEditor()
    }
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
        if (bar.search.currentMode)
            bar.makeModePill()
        if (bar.multiline)
            bar.makeEditor()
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
            if (bar.search.currentMode)
                bar.makeModePill()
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

    Connections {
        target: bar.Window.window
        enabled: !bar.modePartsMade
        function onAfterAnimating() {
            Qt.callLater(bar.makeModeParts) // qmllint disable type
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

            // The magnifier, the mode's pill, the input and the update pill
            // side by side, 10 apart, the input taking the width the others
            // leave, each centred on the row's height (at its top in a
            // multi-line mode). They are placed here as a row layout placed
            // them, on whole pixels: a size taken from an implicit one rounded
            // up, a position rounded, the row's height the tallest rounded up.
            // The launch's panel then loads no layouts module.
            Item {
                id: row
                readonly property real spacing: 10
                readonly property bool showsMagnifier: !bar.multiline
                readonly property bool showsModePill: !!bar.search.currentMode
                readonly property bool showsUpdatePill: updatePill.active
                readonly property real inputHeight: bar.multiline ? bar.editorHeight
                                                                  : field.height
                // The top of an item `height` tall in the row.
                function topOf(height: real): real {
                    return bar.multiline ? 0 : Math.round((row.height - height) / 2)
                }

                x: 18
                y: bar.multiline ? 16 : (inputRow.height - row.height) / 2
                width: inputRow.width - 36
                implicitHeight: Math.ceil(Math.max(
                    row.showsMagnifier ? magnifier.height : 0,
                    row.showsModePill ? modePill.height + (bar.multiline ? 1 : 0) : 0,
                    row.inputHeight,
                    row.showsUpdatePill ? updatePill.height : 0))

                SymbolIcon {
                    id: magnifier
                    objectName: "orv.searchBar.magnifier"
                    visible: row.showsMagnifier
                    y: row.topOf(magnifier.height)
                    width: 20
                    height: 20
                    name: "magnifyingglass"
                    color: LauncherPalette.secondaryText
                }

                Loader {
                    id: modePill
                    objectName: "orv.searchBar.modePill"
                    visible: row.showsModePill
                    x: row.showsMagnifier ? magnifier.width + row.spacing : 0
                    y: bar.multiline ? 1 : row.topOf(modePill.height)
                    width: Math.ceil(modePill.implicitWidth)
                    height: Math.ceil(modePill.implicitHeight)
                    onLoaded: {
                        const pill = modePill.item as ModePill
                        pill.mode = Qt.binding(() => bar.search.currentMode)
                    }
                }

                Item {
                    id: inputArea
                    x: row.showsModePill ? modePill.x + modePill.width + row.spacing
                                         : row.showsMagnifier ? magnifier.width + row.spacing : 0
                    y: row.topOf(inputArea.height)
                    width: Math.max(0, (row.showsUpdatePill ? updatePill.x - row.spacing
                                                            : Math.round(row.width)) - inputArea.x)
                    height: row.inputHeight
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

                    Loader {
                        id: editor
                        visible: bar.multiline
                        width: inputArea.width
                        height: bar.editorHeight
                        onLoaded: {
                            const made = editor.item as PromptEditor
                            made.text = Qt.binding(() => bar.search.query)
                            made.placeholderText = Qt.binding(() => bar.placeholderText)
                            made.reportedHeight = Qt.binding(() => bar.inputHeight)
                            made.layoutWidth = Qt.binding(() => bar.inputWidth)
                            made.pasteLargeText = text => bar.search.registerPastedText(text)
                            made.inputName = Qt.binding(() => bar.promptName())
                            // Without a chrome the token stays where it was:
                            // coming and going restores nothing.
                            made.caretRestoreToken = Qt.binding(
                                () => bar.chrome !== null ? bar.chrome.caretRestoreToken
                                                          : made.lastRestoreToken)
                            made.caretRestoreLocation = Qt.binding(
                                () => bar.chrome !== null ? bar.chrome.caretRestoreLocation : 0)
                            made.arrowsNavigateList = Qt.binding(
                                () => bar.chrome !== null && bar.chrome.listNavigation)
                            bar.editorInput = made.input
                            shortcuts.watch(made.input)
                        }
                    }
                    Connections {
                        target: editor.item
                        function onEdited(text) { bar.search.query = text }
                        function onHeightReported(height) { bar.inputHeight = height }
                        function onSubmit() { bar.submit() }
                        function onCancel() { bar.cancel() }
                        function onTab() { bar.tab() }
                        function onArrowUp() { bar.arrowUp() }
                        function onArrowDown() { bar.arrowDown() }
                        function onPasteImage(pngData) { bar.search.registerPastedImage(pngData) }
                        function onCaretMoved(location) {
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
                    // 12 from the row's end.
                    x: Math.round(row.width - 12 - updatePill.width)
                    y: row.topOf(updatePill.height)
                    width: Math.ceil(updatePill.implicitWidth)
                    height: Math.ceil(updatePill.implicitHeight)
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
