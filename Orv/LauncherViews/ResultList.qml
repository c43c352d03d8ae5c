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
// any of them comes at once when scrolled to or selected. Making a body and
// its renderer is most of a publish's cost, so the bodies of rows that go
// are kept, when their renderer says it can be rebound (`reusable`), and
// drawn with the next rows of the same renderer; and in idle time after the
// list loads it makes ahead some bodies of the default row and of the
// renderers registered as made ahead, so a first publish of those reuses as
// well. The list draws without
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
    readonly property int count: column.count
    // The most the rows take: the cap, or less when the panel has less left.
    readonly property real rowsHeightLimit: Math.max(0, Math.min(list.maximumHeight,
                                                                 list.offeredHeight - 1))
    // Whether the rows take more than that and scroll.
    readonly property bool scrolls: column.implicitHeight > list.rowsHeightLimit

    implicitWidth: 680
    implicitHeight: list.count === 0 ? 0 : divider.height + scroller.height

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

    // Makes a body under `owner` for `rendererUrl` ("" for the default
    // row), drawing `result`; it reports its height for the renderer while
    // a row has it.
    function makeBody(owner, result, selected, rendererUrl) {
        const body = bodyComponent.createObject(owner, {
            result: result,
            selected: selected,
            rendererUrl: rendererUrl
        })
        body.pooled = Qt.binding(() => body.parent === keptBodies)
        body.made.connect(height => {
            if (!body.pooled)
                column.noteHeight(body.rendererUrl, height)
        })
        return body
    }

    // Kept bodies, not drawn, by renderer URL ("" for the default row), the
    // latest kept last.
    Item {
        id: keptBodies
        visible: false
    }
    property var keptByRenderer: ({})
    property int keptCount: 0
    // The most bodies kept: a little more than two pages of one renderer.
    readonly property int keptLimit: 100

    // Keeps `body`, made ahead or whose row goes, for a later row of its
    // renderer; false when it cannot be rebound or enough are kept.
    function keepBody(body) {
        if (!body.reusable || list.keptCount >= list.keptLimit)
            return false
        if (!body.pooled) {
            body.selected = false
            ItemOwner.adopt(body, keptBodies)
        }
        const key = String(body.rendererUrl)
        if (!list.keptByRenderer[key])
            list.keptByRenderer[key] = []
        list.keptByRenderer[key].push(body)
        ++list.keptCount
        return true
    }

    // A kept body for `rendererUrl`, moved to `owner`; null when none is.
    function takeBody(owner, rendererUrl) {
        const kept = list.keptByRenderer[String(rendererUrl)]
        if (!kept || kept.length === 0)
            return null
        const body = kept.pop()
        --list.keptCount
        ItemOwner.adopt(body, owner)
        return body
    }

    // How many bodies of each renderer are made ahead: enough for what a
    // page shows and what follows it in the first frames.
    readonly property int bodiesAheadPerRenderer: 40
    // The renderers whose bodies are still to be made ahead.
    property var renderersAhead: []
    // Whether the bodies made ahead are made.
    property bool bodiesMadeAhead: false
    // What a body made ahead draws until a row takes it: nothing.
    readonly property var blankResult: ({
        id: "", title: "", subtitle: "", rendererKey: "", kindName: "",
        primaryActionTitle: "", actions: [], details: ({}),
        icon: ({ kind: "", name: "", filePath: "", tint: "" })
    })

    // Makes one body ahead, in the engine's idle time, then asks for the
    // next turn: a turn makes one body, never a page.
    function makeBodyAhead() {
        list.makeRail()
        while (list.renderersAhead.length > 0) {
            const rendererUrl = list.renderersAhead[0]
            const kept = list.keptByRenderer[String(rendererUrl)]
            if ((kept ? kept.length : 0) < list.bodiesAheadPerRenderer
                    && list.keptCount < list.keptLimit)
                break
            list.renderersAhead.shift()
        }
        if (list.renderersAhead.length === 0) {
            list.bodiesMadeAhead = true
            return
        }
        const rendererUrl = list.renderersAhead[0]
        const body = list.makeBody(keptBodies, list.blankResult, false, rendererUrl)
        body.made.connect(function madeAhead() {
            body.made.disconnect(madeAhead)
            // A renderer that cannot be rebound is made ahead no more.
            if (body.pooled && !list.keepBody(body)) {
                list.renderersAhead.shift()
                body.destroy()
            }
            Qt.callLater(list.makeBodyAhead)
        })
        body.start(true)
    }

    // Makes the body of the row `entry`, and its renderer: now, or when
    // `deferred` in the engine's idle time. A kept body of its renderer is
    // drawn with the row's result at once.
    function startEntry(entry, deferred) {
        if (entry.started)
            return
        const kept = list.takeBody(entry, entry.rendererUrl)
        const body = kept ?? list.makeBody(entry, entry.result,
                                           entry.selected, entry.rendererUrl)
        // The row gives its body what it draws from here on.
        entry.body = body
        if (kept)
            body.rebound()
        else
            body.start(deferred)
    }
    // Makes the row `entry` now; its height follows at once, so the rows
    // below it can be placed.
    function finishEntry(entry) {
        if (!entry || !entry.pending)
            return
        if (entry.body === null)
            list.startEntry(entry, false)
        else
            entry.body.finish()
    }
    // The selected row's rail: one for the list, made in idle time after
    // the list loads (or at its first use) and moved to whichever row shows
    // it, so neither a publish nor a new selection makes one. Between rows
    // it waits with the kept bodies.
    property SelectedActionRail rail: null

    // The row that has the rail, if any: the rail's parent while it is not
    // waiting.
    function railHolder() {
        return list.rail && list.rail.parent !== keptBodies ? list.rail.parent as ResultEntry : null
    }

    function makeRail() {
        if (list.rail)
            return
        const rail = railComponent.createObject(keptBodies, {
            objectName: "orv.actionRail",
            results: list.search.results
        }) as SelectedActionRail
        rail.invoke.connect(action => list.search.performAction(action))
        list.rail = rail
    }
    Component {
        id: railComponent
        SelectedActionRail {}
    }

    // Gives the row `entry` the rail while it shows one, and takes it back
    // when it no longer does.
    function showRail(entry) {
        if (entry.showsRail === (entry.rail !== null))
            return
        if (entry.rail) {
            list.takeBackRail()
            return
        }
        list.makeRail()
        const holder = list.railHolder()
        if (holder)
            holder.rail = null
        ItemOwner.adopt(list.rail, entry)
        list.rail.width = Qt.binding(() => entry.width)
        list.rail.y = Qt.binding(() => entry.bodyHeight)
        entry.rail = list.rail
    }
    // The rail leaves the row that has it, if any, to wait for the next one.
    function takeBackRail() {
        const holder = list.railHolder()
        if (!holder)
            return
        holder.rail = null
        list.rail.width = list.rail.width
        list.rail.y = 0
        ItemOwner.adopt(list.rail, keptBodies)
    }

    // Some rows wait for the next frame to start.
    property bool rowsWaitForFrame: false

    // Starts the rows made since last time that are in view (with the margin)
    // at once; the others start once the frame showing those is drawn.
    // Positions add up the rows' heights, as the column will lay them out.
    function startRows() {
        if (!column.takeEntriesMade())
            return
        const top = scroller.contentY - list.viewMargin
        const bottom = scroller.contentY + list.rowsHeightLimit + list.viewMargin
        let y = column.topPadding
        for (let index = 0; index < column.count; ++index) {
            const entry = column.itemAt(index)
            if (!entry)
                continue
            if (!entry.started) {
                if (y > bottom || y + entry.rowHeight < top)
                    list.rowsWaitForFrame = true
                else
                    list.startEntry(entry, false)
            }
            list.showRail(entry)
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
        for (let index = 0; index < column.count; ++index) {
            const entry = column.itemAt(index)
            if (!entry || entry.started)
                continue
            if (started && Date.now() >= until)
                return
            list.startEntry(entry, true)
            started = true
        }
        list.rowsWaitForFrame = false
    }

    // On the next turn, not within the frame's signal: whoever waits for
    // that frame hears of it first.
    Connections {
        target: list.Window.window
        enabled: list.rowsWaitForFrame
        // The linter of Qt 6.4 takes Qt.callLater for a property.
        function onFrameSwapped() { Qt.callLater(list.startRowsLeft) } // qmllint disable type
    }

    // Makes now the deferred rows from the first to `last`.
    function finishRows(last) {
        for (let index = 0; index <= last && index < column.count; ++index)
            list.finishEntry(column.itemAt(index))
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
            for (let index = 0; index < column.count; ++index) {
                const entry = column.itemAt(index)
                if (!entry)
                    continue
                if (entry.y > bottom)
                    break
                if (entry.pending) {
                    list.finishEntry(entry)
                    made = made || !entry.pending
                }
            }
        }
        list.finishingRowsInView = false
    }

    Component.onCompleted: {
        list.startRows()
        const ahead = [""] // the default row's
        for (const rendererUrl of list.search.results.renderersMadeAhead())
            ahead.push(rendererUrl)
        list.renderersAhead = ahead
        Qt.callLater(list.makeBodyAhead)
    }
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
        if (index < 0 || index >= column.count)
            return
        // The rows down to it made, and laid out, even before a frame.
        list.finishRows(index)
        column.forceLayout()
        if (!list.scrolls)
            return
        const row = column.itemAt(index)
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
        // The bodies of rows that go are kept before the rows go.
        function onRowsAboutToBeRemoved(parent, first, last) {
            for (let index = first; index <= last; ++index) {
                const entry = column.itemAt(index)
                if (entry && entry.rail)
                    list.takeBackRail()
                if (entry && entry.body && list.keepBody(entry.body))
                    entry.body = null
            }
        }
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

        // A place for every result, in the results' order; each row is
        // little more than its place until it is started: its body and
        // renderer are made then, and it holds the rail only while it is
        // selected, so a publish pays for the rows out of view no more than
        // their place. A row made by a publish gets the rail with the rows
        // started after it, once the selection's actions are known, so its
        // chips are drawn once.
        ResultColumn {
            id: column
            width: scroller.width
            rows: list.search.results
            topPadding: 6
            bottomPadding: 6
            horizontalPadding: 8
            spacing: 2
            // A row of the default renderer.
            usualRowHeight: 44
            onEntryShowsRailChanged: entry => list.showRail(entry)
        }
    }
}
