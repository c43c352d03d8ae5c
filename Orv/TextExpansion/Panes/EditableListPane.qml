// SPDX-License-Identifier: GPL-3.0-or-later
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Orv.TextExpansion
import Orv.ViewKit

// What the snippets and quicklinks panes share, top to bottom 12 apart:
// the pane's own first section (`firstSection`), the caption with "Add", the editor
// of a new entry while the model adds, the list card of the entries (or the
// empty card), and the footer. The whole pane scrolls as one when it is
// taller than its place: in the settings panel an open editor takes most of
// the height, and a list scrolled on its own would be left a sliver.
Item {
    id: frame

    // The entries and the editor's state.
    required property InlineEditorListModel model
    // The first part of the pieces' object names ("orv.snippets").
    required property string names
    // The caption over the list ("SNIPPETS").
    required property string caption
    // The empty card: its symbol, its title and its hint (backquoted runs
    // as code).
    required property string emptySymbol
    required property string emptyTitle
    required property string emptyHint
    // The line under the list (backquoted runs as code).
    required property string footer
    // The pane's own first section.
    default property alias firstSection: topSection.data
    // The editor above the list, shown while the model adds.
    property alias newEntry: newEntryHolder.data
    // The entries of the list card (a Repeater over the model whose delegate
    // draws an `EntryDivider` above every entry but the first).
    property alias entries: entryColumn.data

    readonly property color cardFill: Qt.rgba(LauncherPalette.quaternaryFill.r,
                                              LauncherPalette.quaternaryFill.g,
                                              LauncherPalette.quaternaryFill.b,
                                              LauncherPalette.quaternaryFill.a * 0.4)

    Flickable {
        id: scroller
        objectName: frame.names + ".scroller"
        anchors.fill: frame
        contentWidth: width
        contentHeight: content.implicitHeight
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        ScrollBar.vertical: ScrollBar {
            objectName: frame.names + ".scrollBar"
            policy: scroller.contentHeight > scroller.height ? ScrollBar.AlwaysOn
                                                             : ScrollBar.AlwaysOff
        }

        Column {
            id: content
            // Room for the scroll bar, so it never covers the buttons.
            width: scroller.width - 12
            spacing: 12

            Column {
                id: topSection
                width: content.width
                visible: topSection.children.length > 0
            }

            RowLayout {
                width: content.width
                spacing: 8

                Text {
                    objectName: frame.names + ".caption"
                    text: frame.caption
                    textFormat: Text.PlainText
                    font.pixelSize: 10
                    font.weight: Font.DemiBold
                    font.letterSpacing: 0.6
                    color: LauncherPalette.secondaryText
                }

                Item {
                    Layout.fillWidth: true
                }

                SettingsButton {
                    objectName: frame.names + ".add"
                    text: "Add"
                    symbol: "plus"
                    onClicked: frame.model.add()
                }
            }

            Column {
                id: newEntryHolder
                objectName: frame.names + ".newEntry"
                width: content.width
                visible: frame.model.isAdding
            }

            Rectangle {
                id: emptyCard
                objectName: frame.names + ".empty"
                width: content.width
                height: emptyColumn.implicitHeight + 48
                visible: frame.model.count === 0 && !frame.model.isAdding
                radius: 10
                color: frame.cardFill

                Column {
                    id: emptyColumn
                    y: 24
                    width: emptyCard.width
                    spacing: 8

                    SymbolIcon {
                        anchors.horizontalCenter: emptyColumn.horizontalCenter
                        width: 28
                        height: 28
                        name: frame.emptySymbol
                        color: LauncherPalette.secondaryText
                    }

                    Text {
                        objectName: frame.names + ".emptyTitle"
                        width: emptyColumn.width
                        horizontalAlignment: Text.AlignHCenter
                        text: frame.emptyTitle
                        textFormat: Text.PlainText
                        font.pixelSize: 13
                        font.weight: Font.Medium
                        color: LauncherPalette.primaryText
                    }

                    InlineCodeText {
                        objectName: frame.names + ".emptyHint"
                        x: 16
                        width: emptyColumn.width - 32
                        horizontalAlignment: Text.AlignHCenter
                        source: frame.emptyHint
                    }
                }
            }

            Rectangle {
                id: listCard
                objectName: frame.names + ".list"
                width: content.width
                height: entryColumn.implicitHeight + 8
                visible: !emptyCard.visible
                radius: 10
                color: frame.cardFill

                Column {
                    id: entryColumn
                    x: 12
                    y: 4
                    width: listCard.width - 24
                }
            }

            InlineCodeText {
                objectName: frame.names + ".footer"
                width: content.width
                source: frame.footer
            }
        }
    }
}
