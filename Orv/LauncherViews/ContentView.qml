// SPDX-License-Identifier: GPL-3.0-or-later
pragma ComponentBehavior: Bound
import QtQuick
import Orv.LauncherViews
import Orv.Shell
import Orv.ViewKit

// Everything the launcher panel draws: the search bar, the results, the
// status row and the footer in one column on the panel's rounded chrome,
// with the drag strip, the action panel and the toast on top; under the
// search bar, the bar of the current mode's chrome while it shows. It turns the
// search bar's keys into the search's operations, owns Ctrl+K, and asks to be
// dismissed when a run says so or Escape leaves the root.
//
// While the action panel is open, Up, Down and Return work the action
// panel rather than the results, so a panel opened from the keyboard can be
// used from the keyboard; Escape closes it first.
//
// What the bare search bar does not draw (the result list, its footer, the
// status row) is made on the turn after the first frame, or at once when it
// is first needed, and kept: the launch makes the panel hidden and need not
// wait for them, and the first show draws nothing more than before. The
// toast is made at the first toast. (Qt 6.4's Loader cannot make a
// component bound to this file: each loads its view's own file and binds it
// here.)
Item {
    id: root

    objectName: "orv.contentView"

    // The launcher's search.
    required property LauncherSearch search
    // Set by the window: a compositing manager runs, so translucency shows.
    property bool translucent: false
    // The panel size the UI tests ask for; an empty size means none.
    property size testPanelSize: Qt.size(0, 0)
    // The current mode's chrome; null for none. Its bar shows under the
    // search bar while the chrome says so.
    readonly property ModeChrome modeChrome: root.search.modeChrome
    readonly property bool showsModeBar: root.modeChrome !== null && root.modeChrome.showsBar
        && String(root.modeChrome.barSource) !== ""
    // Whether the action panel is open.
    property bool actionPanelOpen: false
    // The application's UpdateManager, for the search bar's update pill;
    // null for none.
    property QtObject updateManager: null

    // Hide the panel.
    signal dismissRequested()

    readonly property int resultCount: root.search.results.count
    readonly property bool inMode: root.search.currentMode !== undefined
    // At the root only for a typed query (an empty root is the bare search
    // bar); in a mode of one-line input whenever its list is empty, so an
    // empty mode says so. A multi-line mode draws its own.
    readonly property bool showsStatusRow: root.resultCount === 0
        && (root.inMode ? !root.search.currentMode.multilineInput
                        : root.search.query.trim() !== "")
    readonly property bool showsActionsButton: root.search.results.selectedActions.length > 0
                                               && !(root.inMode
                                                    && root.search.currentMode.multilineInput)
    readonly property real panelWidth: root.testPanelSize.width > 0 ? root.testPanelSize.width : 680
    // The footer's height, once made. (The bindings the panel evaluates as
    // it is made name none of the parts made later: naming a type loads its
    // file, and these parts' files load the controls, which the launch's
    // hidden panel does without.)
    readonly property real footerHeight: footer.item ? (footer.item as Item).implicitHeight : 0
    // The height offered to the result list: the footer stays inside the
    // window however long the list.
    readonly property real listOfferedHeight: root.height > 0
        ? root.height - searchBar.height - (modeBar.active ? modeBar.height : 0) - root.footerHeight
        : Infinity
    // How much of the window's height the drawn panel takes, from the top.
    readonly property real panelHeight: panel.height
    // Whether the parts the first frame does not draw are made (see above).
    property bool partsMade: false

    implicitWidth: root.panelWidth
    implicitHeight: panel.height

    function submit() {
        if (root.actionPanelOpen)
            (actionPanel.item as ActionPanelView).invokeSelected()
        else
            root.search.submit()
    }

    function cancel() {
        if (root.actionPanelOpen)
            root.actionPanelOpen = false
        else if (!root.inMode)
            root.dismissRequested()
        else
            root.search.exitMode()
    }

    // Moves the highlight of the open action panel, else the selected
    // result, by `step`, stopping at the ends.
    function move(step) {
        if (root.actionPanelOpen) {
            const actions = actionPanel.item as ActionPanelView
            if (actions.count > 0)
                actions.selected = Math.max(0, Math.min(actions.selected + step, actions.count - 1))
            return
        }
        if (root.resultCount === 0)
            return
        const next = Math.max(0, Math.min(root.search.selected + step, root.resultCount - 1))
        if (next !== root.search.selected)
            root.search.selected = next
    }

    function toggleActionPanel() {
        root.actionPanelOpen = !root.actionPanelOpen
    }

    onActionPanelOpenChanged: {
        if (!root.actionPanelOpen)
            return
        // The view is made at the panel's first opening, as most uses of
        // the launcher never open it and the launch need not pay for it;
        // it stays once made.
        if (actionPanel.status === Loader.Null)
            actionPanel.setSource("ActionPanelView.qml",
                                  {"actions": root.search.results.selectedActions})
        const actions = actionPanel.item as ActionPanelView
        actions.selected = 0
    }

    // Makes the parts the first frame does not draw (see above), once;
    // each gets its bindings as it loads.
    function makeParts() {
        root.partsMade = true
        if (resultList.status === Loader.Null)
            resultList.setSource("ResultList.qml", {
                                     "search": root.search,
                                     "showsModeBar": root.showsModeBar,
                                     "testPanelSize": root.testPanelSize,
                                     "offeredHeight": root.listOfferedHeight,
                                     "opacity": root.resultCount > 0 ? 1 : 0,
                                     "clip": true
                                 })
        if (statusRow.status === Loader.Null)
            statusRow.setSource("EmptyResultsRow.qml", {
                                    "objectName": "orv.statusRow",
                                    "search": root.search,
                                    "isSearching": root.search.isSearching
                                })
        if (footer.status === Loader.Null)
            footer.setSource("ActionFooter.qml", {
                                 "objectName": "orv.actionFooter",
                                 "color": "transparent",
                                 "primaryActionTitle": root.search.results.selectedActionTitle,
                                 "hasActions": root.showsActionsButton
                             })
    }

    // Rows or a status to show make the parts at once.
    onResultCountChanged: {
        if (root.resultCount > 0 && !root.partsMade)
            root.makeParts()
    }
    onShowsStatusRowChanged: {
        if (root.showsStatusRow && !root.partsMade)
            root.makeParts()
    }
    Component.onCompleted: {
        if (root.resultCount > 0 || root.showsStatusRow)
            root.makeParts()
    }
    Connections {
        target: root.Window.window
        enabled: !root.partsMade
        function onAfterAnimating() {
            Qt.callLater(root.makeParts) // qmllint disable type
        }
    }

    Connections {
        target: root.search
        // A new selection, by key or by mouse, closes the action panel.
        function onSelectedChanged() { root.actionPanelOpen = false }
        function onFinished(dismiss) {
            if (dismiss)
                root.dismissRequested()
        }
    }

    // Escape that a control inside a row left unused (a settings pane's
    // switch the user clicked) gives the keyboard back to the search field,
    // whose own Escape then closes, leaves or hides as above.
    Keys.onEscapePressed: searchBar.focusInput()

    Shortcut {
        sequence: "Ctrl+K"
        enabled: root.showsActionsButton
        onActivated: root.toggleActionPanel()
    }

    Item {
        id: panel
        objectName: "orv.panel"
        x: Math.round((root.width - panel.width) / 2)
        width: root.panelWidth
        // The open action panel grows a short card to hold it whole, within
        // the window, until it has faded out.
        height: root.actionPanelOpen || actionPanelFrame.visible
                ? Math.max(column.implicitHeight,
                           Math.min(actionPanel.implicitHeight + 2 * actionPanelFrame.anchors.margins,
                                    root.height > 0 ? root.height : Infinity))
                : column.implicitHeight

        // The material, opaque without a compositing manager, and the
        // theme's wash over it.
        Rectangle {
            anchors.fill: panel
            radius: PanelMetrics.cornerRadius
            color: root.translucent ? LauncherPalette.thinMaterial
                                    : Qt.rgba(LauncherPalette.thinMaterial.r,
                                              LauncherPalette.thinMaterial.g,
                                              LauncherPalette.thinMaterial.b, 1)
        }
        Rectangle {
            anchors.fill: panel
            radius: PanelMetrics.cornerRadius
            color: LauncherPalette.wash
        }

        Column {
            id: column
            width: panel.width

            SearchBar {
                id: searchBar
                width: column.width
                height: Math.max(62, searchBar.implicitHeight)
                search: root.search
                updateManager: root.updateManager
                // The field leaves Ctrl+K to the action panel while it can open.
                parentShortcuts: root.showsActionsButton ? ["Ctrl+K"] : []
                onSubmit: root.submit()
                onCancel: root.cancel()
                onArrowUp: root.move(-1)
                onArrowDown: root.move(1)
                onTab: root.search.enterModeFromQuery()
                onAction: action => root.search.performAction(action)
            }

            Loader {
                id: modeBar
                objectName: "orv.modeBar"
                width: column.width
                active: root.showsModeBar
                visible: active
                source: root.showsModeBar ? root.modeChrome.barSource : ""
                onLoaded: modeBar.item.chrome = Qt.binding(() => root.modeChrome)
            }

            Loader {
                id: resultList
                width: column.width
                onLoaded: {
                    const list = resultList.item as ResultList
                    list.height = Qt.binding(() => list.implicitHeight)
                    list.showsModeBar = Qt.binding(() => root.showsModeBar)
                    list.testPanelSize = Qt.binding(() => root.testPanelSize)
                    list.offeredHeight = Qt.binding(() => root.listOfferedHeight)
                    list.opacity = Qt.binding(() => root.resultCount > 0 ? 1 : 0)
                }
            }

            // Its delay starts over each time it shows.
            Loader {
                id: statusRow
                width: column.width
                visible: root.showsStatusRow
                onLoaded: {
                    const row = statusRow.item as EmptyResultsRow
                    row.isSearching = Qt.binding(() => root.search.isSearching)
                }
            }

            // The footer's fill follows the panel's rounded bottom corners.
            Item {
                id: footerFrame
                width: column.width
                height: root.footerHeight
                visible: root.resultCount > 0
                clip: true

                Rectangle {
                    y: -PanelMetrics.cornerRadius
                    width: footerFrame.width
                    height: footerFrame.height + PanelMetrics.cornerRadius
                    radius: PanelMetrics.cornerRadius
                    color: LauncherPalette.footerFill
                }
                Loader {
                    id: footer
                    anchors.fill: footerFrame
                    onLoaded: {
                        const bar = footer.item as ActionFooter
                        bar.primaryActionTitle =
                            Qt.binding(() => root.search.results.selectedActionTitle)
                        bar.hasActions = Qt.binding(() => root.showsActionsButton)
                    }
                }
                Connections {
                    target: footer.item
                    function onActionsTapped() { root.toggleActionPanel() }
                }
            }
        }

        Rectangle {
            anchors.fill: panel
            radius: PanelMetrics.cornerRadius
            color: "transparent"
            border.width: 1
            border.color: LauncherPalette.panelStroke
        }

        WindowDragHandle {
            width: panel.width
            height: 14
        }

        Rectangle {
            id: actionPanelFrame
            objectName: "orv.actionPanelFrame"
            anchors.right: panel.right
            anchors.bottom: panel.bottom
            anchors.margins: 8
            width: actionPanel.implicitWidth
            height: Math.max(0, Math.min(actionPanel.implicitHeight, panel.height - 16))
            radius: 10
            color: root.translucent ? LauncherPalette.thickMaterial
                                    : Qt.rgba(LauncherPalette.thickMaterial.r,
                                              LauncherPalette.thickMaterial.g,
                                              LauncherPalette.thickMaterial.b, 1)
            border.width: 1
            border.color: LauncherPalette.panelStroke
            clip: true
            transformOrigin: Item.BottomRight
            opacity: 0
            visible: actionPanelFrame.opacity > 0

            states: State {
                name: "open"
                when: root.actionPanelOpen
                PropertyChanges {
                    actionPanelFrame.opacity: 1
                }
            }
            transitions: [
                Transition {
                    to: "open"
                    NumberAnimation { target: actionPanelFrame; property: "opacity"; duration: 180 }
                    NumberAnimation {
                        target: actionPanelFrame
                        property: "scale"
                        from: 0.96
                        to: 1
                        duration: 220
                        easing.type: Easing.OutCubic
                    }
                },
                Transition {
                    from: "open"
                    NumberAnimation { target: actionPanelFrame; property: "opacity"; duration: 150 }
                }
            ]

            // The action panel's view, made when it first opens; its
            // implicit size is the view's. (Qt 6.4's Loader cannot make a
            // component bound to this file, so it loads the view's own file
            // and binds it here.)
            Loader {
                id: actionPanel
                anchors.fill: actionPanelFrame
                onLoaded: {
                    const view = actionPanel.item as ActionPanelView
                    view.objectName = "orv.actionPanel"
                    // Its rows are made only while it shows, not again at
                    // every publish while it is closed.
                    view.actions = Qt.binding(() => actionPanelFrame.visible || root.actionPanelOpen
                                                    ? root.search.results.selectedActions : [])
                }
            }
            Connections {
                target: actionPanel.item
                function onInvoke(action) {
                    root.actionPanelOpen = false
                    root.search.performAction(action)
                }
                function onCancel() { root.actionPanelOpen = false }
            }
        }

        // The toast stays while it leaves, so it keeps the last one shown;
        // it is made at the first one. It slides up from the panel's bottom
        // edge as it comes and down as it goes; only that rise animates, so
        // it follows a panel that grows or shrinks at once, and the panel's
        // new height at every keystroke starts no animation.
        Loader {
            id: toastView
            objectName: "orv.toastPlace"
            property var shown: undefined
            readonly property bool showing: root.search.toast !== undefined
            // How far above the panel's bottom edge the toast's top stands.
            property real rise: toastView.showing ? toastView.height + 12 : 0
            anchors.horizontalCenter: panel.horizontalCenter
            y: panel.height - toastView.rise
            opacity: toastView.showing ? 1 : 0
            visible: toastView.opacity > 0
            onLoaded: (toastView.item as ToastView).toast = Qt.binding(() => toastView.shown)
            Behavior on rise { NumberAnimation { duration: 250; easing.type: Easing.OutCubic } }
            Behavior on opacity { NumberAnimation { duration: 200 } }

            Connections {
                target: root.search
                function onToastChanged() {
                    if (root.search.toast !== undefined)
                        toastView.show(root.search.toast)
                }
            }
            function show(toast) {
                toastView.shown = toast
                if (toastView.status === Loader.Null)
                    toastView.setSource("ToastView.qml", {"toast": toast})
            }
            Component.onCompleted: {
                if (root.search.toast !== undefined)
                    toastView.show(root.search.toast)
            }
        }
    }
}
