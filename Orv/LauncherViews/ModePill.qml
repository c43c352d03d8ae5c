// SPDX-License-Identifier: GPL-3.0-or-later
pragma ComponentBehavior: Bound
import QtQuick
import Orv.ViewKit

// The pill of the current mode, left of the search field: the mode's own
// image when its icon is an asset, otherwise its name on an accent capsule.
// It has no action.
Item {
    id: pill

    // The mode shown, a launcherMode.
    required property var mode

    // A mode that is going away may be undefined for a moment.
    readonly property bool showsImage: !!pill.mode && pill.mode.icon.kind === "asset"
    readonly property string displayName: pill.mode ? pill.mode.displayName : ""

    objectName: "orv.modePill"
    implicitWidth: pill.showsImage ? image.width + 12 : name.implicitWidth + 18
    implicitHeight: pill.showsImage ? image.height + 8 : name.implicitHeight + 6
    Accessible.role: Accessible.StaticText
    Accessible.name: pill.displayName

    // The accent capsule's shadow, one point down.
    Rectangle {
        visible: !pill.showsImage
        y: 1
        width: pill.width
        height: pill.height
        radius: height / 2
        color: LauncherPalette.accent
        opacity: 0.35
    }
    Rectangle {
        id: capsule
        objectName: "orv.modePill.capsule"
        anchors.fill: pill
        radius: height / 2
        color: pill.showsImage ? LauncherPalette.quaternaryFill : LauncherPalette.accent
        border.width: pill.showsImage ? 0 : 0.5
        border.color: Qt.rgba(1, 1, 1, 0.18)
    }
    Image {
        id: image
        objectName: "orv.modePill.image"
        visible: pill.showsImage
        anchors.centerIn: pill
        width: 16
        height: 16
        // Orv's own images are SVG files under this resource prefix.
        source: pill.showsImage ? "qrc:/orv/assets/" + pill.mode.icon.name + ".svg" : ""
        sourceSize.width: 32
        sourceSize.height: 32
        fillMode: Image.PreserveAspectFit
        smooth: true
    }
    Text {
        id: name
        objectName: "orv.modePill.name"
        visible: !pill.showsImage
        anchors.centerIn: pill
        text: pill.displayName
        textFormat: Text.PlainText
        maximumLineCount: 1
        font.pixelSize: 11
        font.weight: Font.DemiBold
        color: "white"
    }
}
