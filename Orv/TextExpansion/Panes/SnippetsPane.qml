// SPDX-License-Identifier: GPL-3.0-or-later
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Orv.TextExpansion
import Orv.ViewKit

// The Snippets tab: the switch of type-anywhere expansion with the
// expander's error under it while it is on, then the snippets, added and
// edited in place. The model holds every rule and the editor's state; the
// pane starts idle each time it is made.
Item {
    id: pane

    // The snippets, the editor and the switch.
    required property SnippetsPaneModel model

    objectName: "orv.snippets.pane"
    Component.onCompleted: pane.model.cancel()

    EditableListPane {
        anchors.fill: pane
        model: pane.model
        names: "orv.snippets"
        caption: "SNIPPETS"
        emptySymbol: "text.cursor"
        emptyTitle: "No snippets yet"
        emptyHint: "Add your first one — `;sig` for a signature, `;eml` for an email, anything goes."
        footer: "Bodies support `{clipboard}`, `{date}`, `{time}`, `{uuid}` placeholders."
        newEntry: Loader {
            width: parent ? parent.width : 0
            active: pane.model.isAdding
            // By address: an inline component of this file would be bound to it.
            Component.onCompleted: setSource(Qt.resolvedUrl("SnippetEditor.qml"), { snippets: pane.model })
        }
        entries: Repeater {
            model: pane.model
            delegate: Column {
                id: entry

                required property int index
                required property string name
                required property string trigger
                required property string preview
                required property bool editing

                width: parent ? parent.width : 0

                EntryDivider {
                    width: entry.width
                    visible: entry.index > 0
                }

                SnippetRow {
                    width: entry.width
                    visible: !entry.editing
                    name: entry.name
                    trigger: entry.trigger
                    preview: entry.preview
                    onEditClicked: pane.model.edit(entry.index)
                    onDeleteClicked: pane.model.remove(entry.index)
                }

                Loader {
                    width: entry.width
                    active: entry.editing
                    visible: active
                    Component.onCompleted: setSource(Qt.resolvedUrl("SnippetEditor.qml"),
                                                     { snippets: pane.model })
                }
            }
        }

        Column {
            width: parent ? parent.width : 0
            topPadding: 6
            bottomPadding: 6
            spacing: 6

            RowLayout {
                width: parent.width
                spacing: 12

                Column {
                    Layout.fillWidth: true
                    spacing: 2

                    Text {
                        objectName: "orv.snippets.expansionTitle"
                        width: parent.width
                        text: "Expand snippets as I type"
                        textFormat: Text.PlainText
                        font.pixelSize: 13
                        font.weight: Font.Medium
                        color: LauncherPalette.primaryText
                    }

                    InlineCodeText {
                        objectName: "orv.snippets.expansionHelp"
                        width: parent.width
                        source: "Watches keystrokes and replaces a typed trigger (e.g. `;sig`) with the snippet body. Requires an X11 session whose server offers the RECORD and XTEST extensions."
                    }
                }

                SettingSwitch {
                    objectName: "orv.snippets.expansionSwitch"
                    Layout.alignment: Qt.AlignTop
                    Accessible.name: "Expand snippets as I type"
                    checked: pane.model.expansionEnabled
                    onToggled: pane.model.expansionEnabled = checked
                }
            }

            Text {
                objectName: "orv.snippets.expansionError"
                width: parent.width
                visible: pane.model.expansionError !== ""
                text: pane.model.expansionError
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.pixelSize: 10
                color: LauncherPalette.tintColor("red")
            }
        }
    }
}
