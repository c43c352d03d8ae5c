// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Orv.ViewKit

// The tile that stands for an entry without a picture (a text, an image not
// loaded yet): a faint square with a symbol in the middle.
Rectangle {
    id: tile

    // The symbol's name.
    required property string symbol

    color: LauncherPalette.quaternaryFill

    SymbolIcon {
        objectName: "orv.clipboard.tile.symbol"
        anchors.centerIn: tile
        width: 14
        height: 14
        name: tile.symbol
        color: LauncherPalette.secondaryText
    }
}
