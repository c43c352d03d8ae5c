// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Orv.ViewKit

// A file's tile: the file's icon, or the "doc" symbol when the entry has no
// path.
Item {
    id: fileTile

    // The file's path; empty for none.
    property string path

    AsyncFileIcon {
        objectName: "orv.clipboard.tile.fileIcon"
        anchors.fill: fileTile
        visible: fileTile.path !== ""
        source: fileTile.path
    }

    SymbolIcon {
        objectName: "orv.clipboard.tile.document"
        anchors.centerIn: fileTile
        width: 18
        height: 18
        visible: fileTile.path === ""
        name: "doc"
        color: LauncherPalette.secondaryText
    }
}
