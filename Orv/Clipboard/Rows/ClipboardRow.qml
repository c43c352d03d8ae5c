// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Orv.Clipboard
import Orv.ViewKit

// One clipboard history entry: its tile (a text symbol, the file's icon or
// the image's thumbnail), its title over its kind and age, and a pin when it
// is pinned. Drawn for results whose renderer key is "orvClipboardRow"; any
// other result draws nothing. The age is told when the row is made, or given
// a result again, and is not refreshed as time passes.
Item {
    id: root

    objectName: "orv.clipboard.row"

    // The common result values and `rowData`, a `clipboardEntryRowData`
    // (read by `ClipboardRowValues`).
    required property var result
    // Whether this is the result list's selected row.
    required property bool selected

    // The list may keep this row and draw another result with it: it keeps
    // nothing of a result but what its bindings read.
    readonly property bool reusable: true
    // The list gave the row a result again.
    function rebound() {
        values.retell()
    }

    // What the row draws, read from the result in one pass.
    ClipboardRowValues {
        id: values
        result: root.result
    }
    readonly property alias showsEntry: values.showsEntry
    readonly property alias pinned: values.pinned

    // Placed by hand rather than by layouts: a page of these rows is made
    // within one frame. The title and subtitle stand one over the other,
    // centred on the tile, between it and the pin (or the edge).
    readonly property real textsHeight: title.implicitHeight + 1 + subtitleText.implicitHeight
    readonly property real contentHeight: Math.max(tile.height, root.textsHeight)

    implicitWidth: root.showsEntry
                   ? 10 + tile.width + 12
                     + Math.max(title.implicitWidth, subtitleText.implicitWidth)
                     + (root.pinned ? 12 + pin.width : 0) + 10
                   : 0
    implicitHeight: root.showsEntry ? root.contentHeight + 7 + 7 : 0
    visible: root.showsEntry
    // Everything the row draws lies within it; clipping to it makes the row
    // a batch of its own for the GPU scene graph, which otherwise merges the
    // titles of a whole page into one vertex buffer. That renderer keeps
    // every batch it made for reuse and never shrinks one's buffer, so with
    // page-sized batches each search left its pool larger (hundreds of
    // megabytes after a few hundred searches); row-sized ones stay small.
    clip: true

    Accessible.role: Accessible.ListItem
    Accessible.name: values.title
    Accessible.description: values.subtitle

    Rectangle {
        objectName: "orv.clipboard.row.background"
        width: root.width
        height: root.height
        radius: 6
        color: root.selected ? LauncherPalette.selectionFill : "transparent"
        border.width: 1
        border.color: root.selected ? LauncherPalette.selectionStroke : "transparent"
    }

    ClipboardTile {
        id: tile
        x: 10
        y: 7 + (root.contentHeight - tile.height) / 2
        width: 36
        height: 36
        kind: values.kind
        path: values.path
        imageName: values.imageName
    }

    Text {
        id: title
        objectName: "orv.clipboard.row.title"
        x: tile.x + tile.width + 12
        y: 7 + (root.contentHeight - root.textsHeight) / 2
        width: Math.max(0, (root.pinned ? pin.x - 12 : root.width - 10) - title.x)
        text: values.title
        textFormat: Text.PlainText
        elide: Text.ElideRight
        maximumLineCount: 1
        font.pixelSize: 14
        font.weight: Font.Medium
        color: LauncherPalette.primaryText
    }

    Text {
        id: subtitleText
        objectName: "orv.clipboard.row.subtitle"
        x: title.x
        y: title.y + title.implicitHeight + 1
        width: title.width
        text: values.subtitle
        textFormat: Text.PlainText
        elide: Text.ElideRight
        maximumLineCount: 1
        font.pixelSize: 11
        color: LauncherPalette.secondaryText
    }

    SymbolIcon {
        id: pin
        objectName: "orv.clipboard.pin"
        x: root.width - 10 - pin.width
        y: 7 + (root.contentHeight - pin.height) / 2
        width: 10
        height: 10
        visible: root.pinned
        name: "pin.fill"
        color: LauncherPalette.secondaryText
    }
}
