// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick

// One result of the launcher list, drawn by the renderer registered for its
// key or, without one (or when it does not load), by the default row. A
// renderer is a component with `required property var result` and
// `required property bool selected`.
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

    objectName: "orv.result"
    implicitWidth: loader.implicitWidth
    implicitHeight: loader.implicitHeight
    Accessible.role: Accessible.ListItem
    Accessible.name: resultRow.result.title
    Accessible.description: resultRow.accessibleValue

    // Makes the renderer's row once per renderer: the row's required URL is
    // set while the row is made, before it completes, and a renderer that
    // acts when its row is made (a load-more row) must not be made twice.
    function load(url) {
        if (String(loader.source) === String(url))
            return
        loader.setSource(url, { result: resultRow.result, selected: resultRow.selected })
    }

    onRendererUrlChanged: resultRow.load(String(resultRow.rendererUrl) !== ""
                                         ? resultRow.rendererUrl : resultRow.defaultRenderer)
    Component.onCompleted: resultRow.load(String(resultRow.rendererUrl) !== ""
                                          ? resultRow.rendererUrl : resultRow.defaultRenderer)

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
            loader.item.result = Qt.binding(() => resultRow.result)
            loader.item.selected = Qt.binding(() => resultRow.selected)
        }
    }
}
