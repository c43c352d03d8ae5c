// SPDX-License-Identifier: GPL-3.0-or-later
pragma ComponentBehavior: Bound
import QtQuick
import Orv.LauncherViews

// The chips of the pasted attachments, one per attachment in paste order,
// keyed by attachment id. It scrolls sideways without indicators and does not
// clip, so the remove buttons standing out above the chips stay whole.
Flickable {
    id: row

    // The launcher's search: its attachments, and where a chip's removal goes.
    required property LauncherSearch search

    objectName: "orv.attachmentsRow"
    implicitHeight: chips.implicitHeight + 16
    contentWidth: chips.implicitWidth + 64
    contentHeight: height
    flickableDirection: Flickable.HorizontalFlick
    boundsBehavior: Flickable.StopAtBounds
    clip: false

    AttachmentListModel {
        id: rows
        attachments: row.search.attachments
    }

    Row {
        id: chips
        x: 46
        y: 4
        spacing: 8
        Repeater {
            model: rows
            delegate: AttachmentChip {
                id: chip
                required property string attachmentId
                anchors.verticalCenter: chips.verticalCenter
                onRemove: row.search.removeAttachment(chip.attachmentId)
            }
        }
    }
}
