// SPDX-License-Identifier: GPL-3.0-or-later
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Orv.LauncherViews
import Orv.ViewKit

// The launcher's results, one row per result under a divider, the selected
// row followed by the rail of its further actions. Rows are made for every
// result and keyed by result, so a result that stays across searches keeps
// its row. The column (`ResultColumn`) makes the rows in view for a
// publish's frame and those near the view after it, and keeps the bodies of
// rows that go for the next rows. The list draws without scrolling while its rows fit
// under the cap, and scrolls within the cap otherwise; later selections
// scroll their row to the middle. A click selects a row and runs it, unless
// it lands on a control the row's renderer draws.
Item {
    id: list

    // The launcher's search.
    required property LauncherSearch search
    // The bar of the mode's chrome takes room above the list.
    property bool showsModeBar: false
    // The panel size the UI tests ask for; an empty size means none.
    property size testPanelSize: Qt.size(0, 0)
    // The height the panel has left for the list, divider included; the
    // rows scroll rather than take more.
    property real offeredHeight: Infinity

    // The most the rows may take before they scroll: the panel's height
    // less the search bar (62) and the footer (12), and less the mode's bar
    // (31).
    readonly property real maximumHeight: (list.testPanelSize.height > 0
                                           ? list.testPanelSize.height : 520)
                                          - 62 - 12 - (list.showsModeBar ? 31 : 0)
    readonly property int count: column.count
    // The most the rows take: the cap, or less when the panel has less left.
    readonly property real rowsHeightLimit: Math.max(0, Math.min(list.maximumHeight,
                                                                 list.offeredHeight - 1))
    // Whether the rows take more than that and scroll.
    readonly property bool scrolls: column.implicitHeight > list.rowsHeightLimit

    implicitWidth: 680
    implicitHeight: list.count === 0 ? 0 : divider.height + scroller.height

    // Whether the list has made the bodies it makes ahead in idle time
    // after it loads.
    readonly property bool bodiesMadeAhead: column.bodiesMadeAhead

    // What shows of the column: told on each change rather than bound, as
    // the rows it makes can move the view, and that change is told again.
    onRowsHeightLimitChanged: column.viewHeight = list.rowsHeightLimit
    Component.onCompleted: column.viewHeight = list.rowsHeightLimit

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
        column.finishRows(index)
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

    function keepViewOnTheRows() {
        const limit = Math.max(0, scroller.contentHeight - scroller.height)
        if (scroll.running && scroll.to > limit)
            scroll.stop()
        if (scroller.contentY > limit)
            scroller.contentY = limit
    }

    Connections {
        target: list.search
        // Not on first appearance: only a change moves the list. The rows
        // have taken the new selection (and its rail) by then.
        function onSelectedChanged() { list.scrollToSelection() }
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
        onContentYChanged: column.viewTop = scroller.contentY
        // Fewer rows leave no view past their end, nor a scroll on its way
        // there: the view stops at the last row.
        onContentHeightChanged: list.keepViewOnTheRows()
        onHeightChanged: list.keepViewOnTheRows()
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
            bodyComponent: Component {
                ResultRow {
                    height: implicitHeight
                    waitsForStart: true
                }
            }
            railComponent: Component {
                SelectedActionRail {
                    objectName: "orv.actionRail"
                    results: list.search.results
                    onInvoke: action => list.search.performAction(action)
                }
            }
        }
    }
}
