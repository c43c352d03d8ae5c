// SPDX-License-Identifier: GPL-3.0-or-later
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Orv.LauncherViews
import Orv.ViewKit

// The launcher's results, one row per result under a divider, the selected
// row followed by the rail of its further actions. Rows are made for every
// result and keyed by result, so a result that stays across searches keeps
// its row. A publish draws its rows in view in the next frame; the other
// rows are only a place in the column until after that frame, when they get
// their bodies a batch per frame and their renderers in the engine's idle
// time, each row taking the height last seen for its renderer until then;
// any of them comes at once when scrolled to or selected. The list draws without
// scrolling while its rows fit under the cap, and scrolls within the cap
// otherwise; later selections scroll their row to the middle. A click
// selects a row and runs it, unless it lands on a control the row's
// renderer draws.
Item {
    id: list

    // The launcher's search.
    required property LauncherSearch search
    // The conversation tabs take room above the list.
    property bool showsConversationTabs: false
    // The panel size the UI tests ask for; an empty size means none.
    property size testPanelSize: Qt.size(0, 0)
    // The height the panel has left for the list, divider included; the
    // rows scroll rather than take more.
    property real offeredHeight: Infinity

    // The most the rows may take before they scroll: the panel's height
    // less the search bar (62) and the footer (12), and less the tabs (31).
    readonly property real maximumHeight: (list.testPanelSize.height > 0
                                           ? list.testPanelSize.height : 520)
                                          - 62 - 12 - (list.showsConversationTabs ? 31 : 0)
    readonly property int count: rows.count
    // The most the rows take: the cap, or less when the panel has less left.
    readonly property real rowsHeightLimit: Math.max(0, Math.min(list.maximumHeight,
                                                                 list.offeredHeight - 1))
    // Whether the rows take more than that and scroll.
    readonly property bool scrolls: column.implicitHeight > list.rowsHeightLimit

    implicitWidth: 680
    implicitHeight: list.count === 0 ? 0 : divider.height + scroller.height

    // Rows made since the last start of rows.
    property int rowsToStart: 0
    // The height each renderer's row took when last made, by renderer; the
    // height a row waiting for its renderer takes.
    property var rowHeights: ({})
    // A row of the default renderer.
    readonly property real usualRowHeight: 44
    // How far beyond the view rows are made at once: none, since a scroll
    // makes the rows it brings into view before its frame anyway.
    readonly property real viewMargin: 0

    // A row's body, made when the row starts.
    Component {
        id: bodyComponent
        ResultRow {
            height: implicitHeight
            waitsForStart: true
        }
    }
    // The selected row's rail.
    readonly property Component railComponent: Qt.createComponent("SelectedActionRail.qml")

    function expectedHeight(renderer) {
        const known = list.rowHeights[String(renderer)]
        return known === undefined ? list.usualRowHeight : known
    }

    // Some rows wait for the next frame to start.
    property bool rowsWaitForFrame: false

    // Starts the rows made since last time that are in view (with the margin)
    // at once; the others start once the frame showing those is drawn.
    // Positions add up the rows' heights, as the column will lay them out.
    function startRows() {
        if (list.rowsToStart === 0)
            return
        list.rowsToStart = 0
        const top = scroller.contentY - list.viewMargin
        const bottom = scroller.contentY + list.rowsHeightLimit + list.viewMargin
        let y = column.topPadding
        for (let index = 0; index < rows.count; ++index) {
            const entry = rows.itemAt(index)
            if (!entry)
                continue
            if (!entry.started) {
                if (y > bottom || y + entry.rowHeight < top)
                    list.rowsWaitForFrame = true
                else
                    entry.start(false)
            }
            entry.showRail()
            y += entry.rowHeight + column.spacing
        }
    }

    // How long the rows left may take after a frame, in milliseconds.
    readonly property int rowsLeftBudget: 4

    // After the frame: the rows left get their bodies a few at a time, a
    // batch after each frame (a body made changes the scene, which brings
    // the next one), and their renderers in the engine's idle time.
    function startRowsLeft() {
        const until = Date.now() + list.rowsLeftBudget
        let started = false
        for (let index = 0; index < rows.count; ++index) {
            const entry = rows.itemAt(index)
            if (!entry || entry.started)
                continue
            if (started && Date.now() >= until)
                return
            entry.start(true)
            started = true
        }
        list.rowsWaitForFrame = false
    }

    // On the next turn, not within the frame's signal: whoever waits for
    // that frame hears of it first.
    Connections {
        target: list.Window.window
        enabled: list.rowsWaitForFrame
        function onFrameSwapped() { Qt.callLater(list.startRowsLeft) }
    }

    // Makes now the deferred rows from the first to `last`.
    function finishRows(last) {
        for (let index = 0; index <= last && index < rows.count; ++index)
            rows.itemAt(index)?.finish()
    }

    // Set while rows in view are made, which moves the rows below them.
    property bool finishingRowsInView: false

    // Makes now every deferred row from the first down to the bottom of
    // what shows, so no frame draws a row without its renderer. The rows
    // above the view are made too: their heights would otherwise change
    // later and move the rows in view. A row made with another height than
    // it waited with moves the rows below it, so the column is laid out and
    // looked at again until no row in view is left to make.
    function finishRowsInView() {
        if (list.finishingRowsInView)
            return
        list.finishingRowsInView = true
        for (let made = true; made;) {
            made = false
            column.forceLayout()
            const bottom = scroller.contentY + scroller.height
            for (let index = 0; index < rows.count; ++index) {
                const entry = rows.itemAt(index)
                if (!entry)
                    continue
                if (entry.y > bottom)
                    break
                if (entry.pending) {
                    entry.finish()
                    made = made || !entry.pending
                }
            }
        }
        list.finishingRowsInView = false
    }

    Component.onCompleted: list.startRows()
    // More room shows more rows. (The rows' own height moves the view only
    // through a publish or a row made, which look after it.)
    onRowsHeightLimitChanged: list.finishRowsInView()

    function clickRow(index) {
        if (list.search.selected !== index)
            list.search.selected = index
        list.search.submit()
    }

    // Brings the selected row to the middle of what shows, within the
    // list's ends.
    function scrollToSelection() {
        const index = list.search.selected
        if (index < 0 || index >= rows.count)
            return
        // The rows down to it made, and laid out, even before a frame.
        list.finishRows(index)
        column.forceLayout()
        if (!list.scrolls)
            return
        const row = rows.itemAt(index)
        if (!row)
            return
        const limit = Math.max(0, scroller.contentHeight - scroller.height)
        const to = Math.max(0, Math.min(limit, row.y + row.height / 2 - scroller.height / 2))
        scroll.stop()
        if (to === scroller.contentY)
            return
        scroll.to = to
        scroll.start()
    }

    Connections {
        target: list.search
        // Not on first appearance: only a change moves the list. The rows
        // have taken the new selection (and its rail) by then.
        function onSelectedChanged() { list.scrollToSelection() }
    }

    Connections {
        target: list.search.results
        // Sent at the end of every publish, after the new rows were made.
        // Rows that were out of view and still wait may have come into it
        // as rows above them went.
        function onSelectedResultChanged() {
            list.startRows()
            list.finishRowsInView()
        }
    }

    NumberAnimation {
        id: scroll
        target: scroller
        property: "contentY"
        duration: 50
        easing.type: Easing.Linear
    }

    Rectangle {
        id: divider
        width: list.width
        height: 1
        color: LauncherPalette.separator
        opacity: 0.18
    }

    Flickable {
        id: scroller
        objectName: "orv.resultList.scroller"
        anchors.top: divider.bottom
        width: list.width
        height: Math.min(column.implicitHeight, list.rowsHeightLimit)
        contentWidth: width
        contentHeight: column.implicitHeight
        interactive: list.scrolls
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        onContentYChanged: list.finishRowsInView()
        ScrollBar.vertical: ScrollBar {
            objectName: "orv.resultList.scrollBar"
            policy: list.scrolls ? ScrollBar.AsNeeded : ScrollBar.AlwaysOff
        }

        // Under the rows: a click on a row that lands on no control of its
        // renderer (the settings panel draws some) selects and runs it; one
        // on the rail's free room does nothing.
        MouseArea {
            anchors.fill: column
            onClicked: mouse => {
                const entry = column.childAt(mouse.x, mouse.y)
                if (entry && entry.index !== undefined && mouse.y < entry.y + entry.bodyHeight)
                    list.clickRow(entry.index)
            }
        }

        Column {
            id: column
            width: scroller.width
            topPadding: 6
            bottomPadding: 6
            leftPadding: 8
            rightPadding: 8
            spacing: 2

            Repeater {
                id: rows
                model: list.search.results
                // A row is little more than its roles until it is started:
                // its body and renderer are made then, and its rail only
                // while it is selected, so a publish pays for the rows out
                // of view no more than their place in the column.
                delegate: Item {
                    id: entry

                    // The row's roles, read when used: a row's result is
                    // turned into a script object only once its body is
                    // made, not for every row of a publish.
                    required property var model
                    required property string resultId
                    required property bool selected
                    required property url rendererUrl
                    // Only the selected row shows its actions, so only their
                    // presence is read for every row.
                    required property bool hasActions
                    required property int index

                    // The row's result and renderer, made by start().
                    property ResultRow body: null
                    // The selected row's actions, made while it is shown.
                    property Item rail: null
                    readonly property bool showsRail: entry.selected && entry.hasActions

                    // The height the row takes, its rail included, before
                    // the column lays it out.
                    readonly property real rowHeight: entry.bodyHeight
                                                      + (entry.rail ? entry.rail.implicitHeight : 0)
                    readonly property real bodyHeight: entry.body
                                                       ? entry.body.implicitHeight
                                                       : list.expectedHeight(entry.rendererUrl)
                    readonly property bool started: entry.body !== null
                    readonly property bool pending: entry.body === null || entry.body.pending

                    // Makes the body, and its renderer: now, or when
                    // `deferred` in the engine's idle time.
                    function start(deferred: bool) {
                        if (entry.started)
                            return
                        const body = bodyComponent.createObject(entry, {
                            result: entry.model.result,
                            selected: entry.selected,
                            rendererUrl: entry.rendererUrl
                        })
                        body.width = Qt.binding(() => entry.width)
                        body.result = Qt.binding(() => entry.model.result)
                        body.selected = Qt.binding(() => entry.selected)
                        body.rendererUrl = Qt.binding(() => entry.rendererUrl)
                        body.pendingHeight = Qt.binding(() => list.expectedHeight(entry.rendererUrl))
                        body.made.connect(
                            height => list.rowHeights[String(entry.rendererUrl)] = height)
                        entry.body = body
                        body.start(deferred)
                    }
                    // Makes the row now; its height follows at once, so the
                    // rows below it can be placed.
                    function finish() {
                        if (!entry.pending)
                            return
                        if (entry.body === null)
                            entry.start(false)
                        else
                            entry.body.finish()
                    }
                    function showRail() {
                        if (entry.showsRail === (entry.rail !== null))
                            return
                        if (entry.rail) {
                            entry.rail.visible = false
                            entry.rail.destroy()
                            entry.rail = null
                            return
                        }
                        const rail = list.railComponent.createObject(entry, {
                            objectName: "orv.actionRail",
                            results: list.search.results
                        })
                        rail.width = Qt.binding(() => entry.width)
                        rail.y = Qt.binding(() => entry.bodyHeight)
                        rail.invoke.connect(action => list.search.performAction(action))
                        entry.rail = rail
                    }

                    objectName: "orv.resultList.entry"
                    width: column.width - column.leftPadding - column.rightPadding
                    height: entry.rowHeight
                    onShowsRailChanged: entry.showRail()
                    // A row made by a publish gets its rail with the rows
                    // started after it, once the selection's actions are
                    // known, so its chips are made once.
                    Component.onCompleted: ++list.rowsToStart
                }
            }
        }
    }
}
