// SPDX-License-Identifier: GPL-3.0-or-later
pragma ComponentBehavior: Bound
import QtQuick
import Orv.TextExpansion

// The Quicklinks tab: the quicklinks, added and edited in place. The model
// holds every rule and the editor's state; the pane starts idle each time it
// is made.
Item {
    id: pane

    // The quicklinks and the editor.
    required property QuicklinksPaneModel model

    objectName: "orv.quicklinks.pane"
    Component.onCompleted: pane.model.cancel()

    EditableListPane {
        anchors.fill: pane
        model: pane.model
        names: "orv.quicklinks"
        caption: "QUICKLINKS"
        emptySymbol: "link"
        emptyTitle: "No quicklinks yet"
        emptyHint: "Add your first one — `gh` for GitHub, `g` for Google, anything goes."
        footer: "Type the keyword in the launcher to fire. Use `{argument}` in the URL to capture text typed after the keyword. `{clipboard}` and `{date}` also work."
        newEntry: Loader {
            width: parent ? parent.width : 0
            active: pane.model.isAdding
            // By address: an inline component of this file would be bound to it.
            Component.onCompleted: setSource(Qt.resolvedUrl("QuicklinkEditor.qml"), { links: pane.model })
        }
        entries: Repeater {
            model: pane.model
            delegate: Column {
                id: entry

                required property int index
                required property string name
                required property string keyword
                required property string urlTemplate
                required property string icon
                required property bool editing

                width: parent ? parent.width : 0

                EntryDivider {
                    width: entry.width
                    visible: entry.index > 0
                }

                QuicklinkRow {
                    width: entry.width
                    visible: !entry.editing
                    name: entry.name
                    keyword: entry.keyword
                    urlTemplate: entry.urlTemplate
                    icon: entry.icon
                    onEditClicked: pane.model.edit(entry.index)
                    onDeleteClicked: pane.model.remove(entry.index)
                }

                Loader {
                    width: entry.width
                    active: entry.editing
                    visible: active
                    Component.onCompleted: setSource(Qt.resolvedUrl("QuicklinkEditor.qml"),
                                                     { links: pane.model })
                }
            }
        }
    }
}
