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
// rows' renderers are made after that frame in the engine's idle time, each
// row taking the height last seen for its renderer until then, and any of
// them comes at once when scrolled to or selected. The list draws without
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
    // How far beyond the view rows are made at once.
    readonly property real viewMargin: 100

    function expectedHeight(renderer) {
        const known = list.rowHeights[String(renderer)]
        return known === undefined ? list.usualRowHeight : known
    }

    // Some rows wait for the next frame to start.
    property bool rowsWaitForFrame: false

    // Starts the rows made since last time that are in view (with a margin)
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
            y += entry.rowHeight + column.spacing
        }
    }

    // After the frame: the rows left are made in the engine's idle time.
    function startRowsLeft() {
        list.rowsWaitForFrame = false
        for (let index = 0; index < rows.count; ++index) {
            const entry = rows.itemAt(index)
            if (entry && !entry.started)
                entry.start(true)
        }
    }

    Connections {
        target: list.Window.window
        enabled: list.rowsWaitForFrame
        function onFrameSwapped() { list.startRowsLeft() }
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
                delegate: Item {
                    id: entry

                    // The row's roles, read when used: a row's result is
                    // turned into a script object only once its renderer is
                    // made, not for every row of a publish.
                    required property var model
                    required property string resultId
                    required property bool selected
                    required property url rendererUrl
                    // Only the selected row shows its actions, so only their
                    // presence is read for every row.
                    required property bool hasActions
                    required property int index

                    // The height the row takes, its rail included, before
                    // the column lays it out.
                    readonly property real rowHeight: body.implicitHeight
                                                      + (rail.shown ? rail.implicitHeight : 0)
                    readonly property real bodyHeight: body.height
                    readonly property bool started: body.started
                    readonly property bool pending: body.pending

                    function start(deferred: bool) { body.start(deferred) }
                    // Makes the row now; its height follows at once, so the
                    // rows below it can be placed.
                    function finish() {
                        if (entry.pending)
                            body.finish()
                    }

                    objectName: "orv.resultList.entry"
                    width: column.width - column.leftPadding - column.rightPadding
                    height: entry.rowHeight
                    Component.onCompleted: ++list.rowsToStart

                    ResultRow {
                        id: body
                        width: entry.width
                        height: implicitHeight
                        result: body.started ? entry.model.result : ({})
                        selected: entry.selected
                        rendererUrl: entry.rendererUrl
                        waitsForStart: true
                        pendingHeight: list.expectedHeight(body.renderer)
                        onMade: height => list.rowHeights[String(body.renderer)] = height
                    }

                    // Made for the selected row only. Loaded by file, since
                    // a bound inline component cannot be made by a Loader.
                    Loader {
                        id: rail
                        readonly property bool shown: entry.selected && entry.hasActions
                        y: body.height
                        width: entry.width
                        active: rail.shown
                        visible: rail.shown
                        onShownChanged: rail.load()
                        Component.onCompleted: rail.load()
                        onLoaded: (rail.item as SelectedActionRail).invoke.connect(
                                      action => list.search.performAction(action))
                        function load() {
                            if (rail.shown)
                                rail.setSource(Qt.resolvedUrl("SelectedActionRail.qml"),
                                               { objectName: "orv.actionRail",
                                                 results: list.search.results })
                        }
                    }
                }
            }
        }
    }
}
