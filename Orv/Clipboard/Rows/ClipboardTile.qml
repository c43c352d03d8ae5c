// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Orv.Clipboard
import Orv.ViewKit

// The square at the start of a clipboard row: a text's symbol, a file's icon
// ("doc" without a path), or an image's thumbnail with the "photo"
// placeholder until it is ready; with a faint edge over whatever fills it.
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

    AsyncFileIcon {
        objectName: "orv.clipboard.tile.fileIcon"
        anchors.fill: tile
        visible: tile.kind === "fileURL" && tile.path !== ""
        source: tile.kind === "fileURL" ? tile.path : ""
    }

    SymbolIcon {
        objectName: "orv.clipboard.tile.document"
        anchors.centerIn: tile
        width: 18
        height: 18
        visible: tile.kind === "fileURL" && tile.path === ""
        name: "doc"
        color: LauncherPalette.secondaryText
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
