// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick

// One result of the launcher list, drawn by the renderer registered for its
// key or, without one (or when it does not load), by the default row. A
// renderer is a component with `required property var result` and
// `required property bool selected`; one that keeps nothing of a result but
// what its bindings read says `readonly property bool reusable: true`, and
// the list may then give its row another result; it may have a
// `function rebound()`, called then, to tell afresh what it told when made.
Item {
    id: resultRow

    // The result, as ResultListModel's `result` role gives it.
    required property var result
    // Whether this is the selected row.
    required property bool selected
    // The renderer registered for the result's key; empty for the default row.
    required property url rendererUrl
    // The accessibility value of the row.
    readonly property string accessibleValue: resultRow.selected ? "selected" : "unselected"

    readonly property url defaultRenderer: Qt.resolvedUrl("DefaultRowRenderer.qml")
    // The renderer this row draws with.
    readonly property url renderer: String(resultRow.rendererUrl) !== ""
                                    ? resultRow.rendererUrl : resultRow.defaultRenderer

    // Set by a list that makes the rows in its view first: the renderer is
    // made only once the list calls start(), and until it is made the row
    // takes `pendingHeight`.
    property bool waitsForStart: false
    property real pendingHeight: 0
    // Whether the renderer was asked for, at once or in the engine's idle
    // time.
    property bool started: false
    // The renderer is not made yet.
    readonly property bool pending: !resultRow.started || loader.status === Loader.Loading

    // Whether the row may draw another result: its renderer is made and
    // says so (`reusable`).
    readonly property bool reusable: !resultRow.pending && loader.item !== null
                                     && loader.item.reusable === true // qmllint disable type

    // The renderer was made, or given another result, and took `height`.
    signal made(real height)

    // Kept by its list for a later row, and not drawn (the list binds it
    // to where the row is): no row of the list meanwhile, so what looks for
    // rows by name does not find it.
    property bool pooled: false
    objectName: resultRow.pooled ? "orv.pooledResult" : "orv.result"
    implicitWidth: loader.implicitWidth
    implicitHeight: resultRow.pending ? resultRow.pendingHeight : loader.implicitHeight
    Accessible.role: Accessible.ListItem
    Accessible.name: resultRow.result.title ?? ""
    Accessible.description: resultRow.accessibleValue

    // Makes the renderer's row once per renderer: the row's required URL is
    // set while the row is made, before it completes, and a renderer that
    // acts when its row is made (a load-more row) must not be made twice.
    function load(url) {
        if (String(loader.source) === String(url))
            return
        loader.setSource(url, { result: resultRow.result, selected: resultRow.selected })
    }

    // Makes the renderer: now, or when `deferred`, piece by piece in the
    // engine's idle time between frames (at once when the engine has no
    // incubation controller).
    function start(deferred: bool) {
        if (resultRow.started)
            return
        resultRow.started = true
        loader.asynchronous = deferred
        resultRow.load(resultRow.renderer)
    }

    // Makes the renderer now: a row not started yet, or a deferred one whose
    // component is compiled (one whose file still loads stays deferred,
    // since a forced load would drop the row's properties).
    function finish() {
        if (!resultRow.started)
            resultRow.start(false)
        else if (loader.status === Loader.Loading && loader.progress === 1)
            loader.asynchronous = false
    }

    // The row draws another result now, with the renderer it has: one that
    // tells something from the moment it was made tells it afresh.
    function rebound() {
        // A renderer of any type: `rebound` is its own, when it has one.
        if (typeof loader.item.rebound === "function") // qmllint disable type
            loader.item.rebound()
        resultRow.made(loader.item.implicitHeight)
    }

    onRendererChanged: {
        if (resultRow.started)
            resultRow.load(resultRow.renderer)
    }
    Component.onCompleted: {
        if (!resultRow.waitsForStart)
            resultRow.start(false)
    }

    Loader {
        id: loader
        width: resultRow.width
        height: resultRow.height
        onStatusChanged: {
            if (loader.status === Loader.Error
                    && String(loader.source) !== String(resultRow.defaultRenderer))
                resultRow.load(resultRow.defaultRenderer)
        }
        onLoaded: {
            loader.asynchronous = false
            loader.item.result = Qt.binding(() => resultRow.result)
            loader.item.selected = Qt.binding(() => resultRow.selected)
            resultRow.made(loader.item.implicitHeight)
        }
    }
}
