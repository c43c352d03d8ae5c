// SPDX-License-Identifier: GPL-3.0-or-later
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Orv.Settings
import Orv.ViewKit

// The Commands tab: the commands listed for the command list, narrowed by a
// filter, each with one alias typed in its row. Every keystroke is stored at
// once; typing an alias exactly at the root search then offers its command
// first. The filter and the fields' texts belong to this pane: they start
// from the store each time it is made.
//
// The filter field is 28 high and the rows 46, so the pane's layout is the
// same wherever it runs.
Item {
    id: pane

    // The rows, over the command registry and the alias store.
    required property AliasRowModel rows

    objectName: "orv.commandsPane"

    Component.onCompleted: pane.rows.reload()

    TextField {
        id: filterField
        objectName: "orv.commandsPane.filter"
        width: pane.width - 12
        height: 28
        leftPadding: 10
        rightPadding: 10
        topPadding: 6
        bottomPadding: 6
        font.pixelSize: 13
        placeholderText: "Filter commands…"
        placeholderTextColor: LauncherPalette.tertiaryText
        color: LauncherPalette.primaryText
        selectionColor: LauncherPalette.selectionFill
        selectedTextColor: LauncherPalette.primaryText
        text: pane.rows.filter
        onTextEdited: pane.rows.filter = filterField.text
        background: Rectangle {
            radius: 6
            color: Qt.rgba(LauncherPalette.quaternaryFill.r, LauncherPalette.quaternaryFill.g,
                           LauncherPalette.quaternaryFill.b,
                           LauncherPalette.quaternaryFill.a * 0.4)
            border.width: filterField.activeFocus ? 1 : 0
            border.color: LauncherPalette.selectionStroke
        }
    }

    Text {
        id: emptyText
        objectName: "orv.commandsPane.empty"
        y: filterField.height + 12
        width: filterField.width
        visible: pane.rows.emptyText !== ""
        topPadding: 8
        text: pane.rows.emptyText
        textFormat: Text.PlainText
        font.pixelSize: 12
        color: LauncherPalette.secondaryText
    }

    Rectangle {
        id: box
        objectName: "orv.commandsPane.box"
        y: filterField.height + 12
        width: filterField.width
        height: Math.min(list.contentHeight + 8, footnote.y - 12 - box.y)
        visible: !emptyText.visible
        radius: 10
        color: Qt.rgba(LauncherPalette.quaternaryFill.r, LauncherPalette.quaternaryFill.g,
                       LauncherPalette.quaternaryFill.b, LauncherPalette.quaternaryFill.a * 0.4)

        ListView {
            id: list
            objectName: "orv.commandsPane.list"
            x: 12
            y: 4
            width: box.width - 24
            height: box.height - 8
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            model: pane.rows
            ScrollBar.vertical: ScrollBar {
                objectName: "orv.commandsPane.scrollBar"
                parent: box
                x: box.width - width
                y: 4
                height: box.height - 8
                policy: ScrollBar.AlwaysOn
                visible: list.contentHeight > list.height
            }
            delegate: Column {
                id: entry

                required property int index
                required property string commandID
                required property string title
                required property string draft

                width: list.width

                Rectangle {
                    objectName: "orv.commandsPane.divider"
                    visible: entry.index > 0
                    width: entry.width
                    height: 1
                    color: LauncherPalette.separator
                    opacity: 0.18
                }

                CommandAliasRow {
                    objectName: "orv.commandRow." + entry.commandID
                    width: entry.width
                    title: entry.title
                    commandID: entry.commandID
                    draft: entry.draft
                    onDraftEdited: text => pane.rows.setDraft(entry.index, text)
                    onSubmitted: pane.rows.submit(entry.index)
                    onCleared: pane.rows.clear(entry.index)
                }
            }
        }
    }

    Text {
        id: footnote
        objectName: "orv.commandsPane.footnote"
        y: Math.min(box.visible ? box.y + list.contentHeight + 8 + 12
                                : emptyText.y + emptyText.height + 12,
                    pane.height - footnote.height)
        width: filterField.width
        text: "Aliases match the query exactly (case-insensitive). Per-command global hotkeys land in a follow-up phase."
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font.pixelSize: 11
        lineHeightMode: Text.FixedHeight
        lineHeight: 14
        color: LauncherPalette.secondaryText
    }
}
