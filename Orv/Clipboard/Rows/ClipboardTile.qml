// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Orv.Clipboard
import Orv.ViewKit

// The square at the start of a clipboard row: a text's symbol, a file's icon
// ("doc" without a path), or an image's thumbnail with the "photo"
// placeholder until it is ready; with a faint edge over whatever fills it.
// A file's icon or symbol is made only for a file.
Item {
    id: tile

    // "text", "fileURL" or "image".
    required property string kind
    // A file's path; empty for none.
    required property string path
    // An image's file name in the history's image folder.
    required property string imageName

    objectName: "orv.clipboard.tile"

    ClipboardPlaceholderTile {
        objectName: "orv.clipboard.tile.placeholder"
        anchors.fill: tile
        radius: 6
        visible: tile.kind === "text" || (tile.kind === "image" && !thumbnail.ready)
        symbol: tile.kind === "image" ? "photo" : "text.alignleft"
    }

    ClipboardThumbnail {
        id: thumbnail
        objectName: "orv.clipboard.thumbnail"
        anchors.fill: tile
        visible: tile.kind === "image"
        imageName: tile.kind === "image" ? tile.imageName : ""
    }

    // Made for a file only: most rows hold texts and images.
    Loader {
        id: fileTile
        anchors.fill: tile
        active: tile.kind === "fileURL"
        source: "ClipboardFileTile.qml"
        onLoaded: (fileTile.item as ClipboardFileTile).path = Qt.binding(() => tile.path)
    }

    Rectangle {
        anchors.fill: tile
        radius: 6
        color: "transparent"
        border.width: 1
        border.color: Qt.rgba(LauncherPalette.primaryText.r, LauncherPalette.primaryText.g,
                              LauncherPalette.primaryText.b, 0.06)
    }
}
