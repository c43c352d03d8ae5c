// SPDX-License-Identifier: GPL-3.0-or-later
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Orv.ViewKit
import Orv.LauncherViews

// One pasted attachment under the prompt: a text as "Pasted text" and its
// line count (never the text itself), an image as a 52 × 52 picture. Its
// remove button shows while the pointer is over the chip.
Item {
    id: chip

    // The attachment, a pastedAttachment.
    required property var attachment
    // The lines of a text attachment (AttachmentListModel's lineCount).
    required property int lineCount

    // The remove button was pressed.
    signal remove()

    // The pointer is over the chip (or its button, which stands out of it).
    readonly property bool hovering: hover.hovered || removeButton.hovered
    readonly property bool isImage: chip.attachment.kind === "image"

    objectName: "orv.attachmentChip"
    implicitWidth: chip.isImage ? 52 : textBody.implicitWidth
    implicitHeight: chip.isImage ? 52 : textBody.implicitHeight
    Accessible.role: Accessible.StaticText
    Accessible.name: chip.isImage ? "Pasted image" : "Pasted text"

    HoverHandler { id: hover }

    Rectangle {
        id: textBody
        visible: !chip.isImage
        implicitWidth: textRow.implicitWidth + 18
        implicitHeight: textRow.implicitHeight + 12
        width: implicitWidth
        height: implicitHeight
        radius: 8
        color: LauncherPalette.chipFill
        border.width: 0.5
        border.color: LauncherPalette.chipStroke

        Row {
            id: textRow
            anchors.centerIn: textBody
            spacing: 6
            SymbolIcon {
                objectName: "orv.attachmentChip.symbol"
                anchors.verticalCenter: parent.verticalCenter
                width: 14
                height: 14
                name: "doc.text.fill"
                color: LauncherPalette.secondaryText
            }
            Column {
                anchors.verticalCenter: parent.verticalCenter
                spacing: 1
                Label {
                    text: "Pasted text"
                    font.pixelSize: 11
                    font.weight: Font.DemiBold
                    color: LauncherPalette.primaryText
                }
                Label {
                    objectName: "orv.attachmentChip.lines"
                    text: chip.lineCount + (chip.lineCount === 1 ? " line" : " lines")
                    font.family: "monospace"
                    font.pixelSize: 9
                    color: LauncherPalette.secondaryText
                }
            }
        }
    }

    AttachmentThumbnail {
        objectName: "orv.attachmentChip.image"
        visible: chip.isImage
        width: 52
        height: 52
        source: chip.isImage ? chip.attachment.url : ""
    }
    Rectangle {
        visible: chip.isImage
        width: 52
        height: 52
        radius: 8
        color: "transparent"
        border.width: 0.5
        border.color: LauncherPalette.chipStroke
    }

    Button {
        id: removeButton
        objectName: "orv.attachmentChip.remove"
        // Over the top-right corner, 6 points further right and up.
        x: chip.width - width + 6
        y: -6
        width: 16
        height: 16
        padding: 0
        hoverEnabled: true
        opacity: chip.hovering ? 1 : 0
        enabled: opacity > 0
        ToolTip.visible: removeButton.hovered
        ToolTip.delay: 600
        ToolTip.text: "Remove attachment"
        Accessible.name: "Remove attachment"
        onClicked: chip.remove()

        Behavior on opacity {
            NumberAnimation { duration: 120; easing.type: Easing.OutCubic }
        }
        background: Item {}
        contentItem: Item {
            Rectangle {
                anchors.centerIn: parent
                width: parent.width * 0.7
                height: width
                radius: width / 2
                color: "white"
            }
            Rectangle {
                anchors.fill: parent
                radius: width / 2
                color: Qt.rgba(0, 0, 0, 0.55)
            }
            Label {
                anchors.centerIn: parent
                text: "✕"
                font.pixelSize: 9
                font.weight: Font.Bold
                color: "white"
            }
        }
    }
}
