// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Orv.ViewKit

// The icon of a file or an application, filling the frame it is given; a
// faint rounded square stands in while the icon loads.
Item {
    id: fileIcon

    // An absolute file path, or "bundle:" followed by a desktop-file id.
    required property string source

    Rectangle {
        objectName: "orv.fileIcon.placeholder"
        anchors.fill: fileIcon
        radius: 6
        color: Qt.rgba(LauncherPalette.secondaryText.r, LauncherPalette.secondaryText.g,
                       LauncherPalette.secondaryText.b, LauncherPalette.secondaryText.a * 0.12)
        visible: !image.ready
    }

    FileIconImage {
        id: image
        objectName: "orv.fileIcon.image"
        anchors.fill: fileIcon
        source: fileIcon.source
    }
}
