// SPDX-License-Identifier: GPL-3.0-or-later
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Orv.ViewKit

// The list of a result's actions that ⌘K opens: a header, then one row per
// action or a note when there are none. It keeps its own selection, handles
// Up, Down, Return and Escape when keys reach it, and never closes itself:
// the host acts on `invoke` and `cancel`. It draws no background.
Item {
    id: panel

    // The actions, a list of resultAction, in the result's order.
    required property var actions
    // The highlighted row; the host gives 0. A value outside the list
    // highlights nothing and makes Return do nothing.
    property int selected: 0

    // Return or a click chose `action`.
    signal invoke(var action)
    // Escape was pressed.
    signal cancel()

    readonly property int count: panel.actions ? panel.actions.length : 0
    // The host's first selection arrives before completion, with the
    // actions; it must not scroll.
    property bool completed: false
    Component.onCompleted: completed = true

    implicitWidth: 320
    implicitHeight: Math.min(320, header.height + divider.height
                                  + (panel.count === 0 ? emptyNote.implicitHeight : list.contentHeight + 12))

    function invokeSelected() {
        if (panel.selected >= 0 && panel.selected < panel.count)
            panel.invoke(panel.actions[panel.selected])
    }

    Keys.onPressed: event => {
        switch (event.key) {
        case Qt.Key_Up:
            if (panel.count > 0)
                panel.selected = Math.max(0, Math.min(panel.selected - 1, panel.count - 1))
            break
        case Qt.Key_Down:
            if (panel.count > 0)
                panel.selected = Math.max(0, Math.min(panel.selected + 1, panel.count - 1))
            break
        case Qt.Key_Return:
        case Qt.Key_Enter:
            panel.invokeSelected()
            break
        case Qt.Key_Escape:
            panel.cancel()
            break
        default:
            return
        }
        event.accepted = true
    }

    // Later selections scroll their row to the middle; the first one does not.
    onSelectedChanged: {
        if (!panel.completed || panel.selected < 0 || panel.selected >= panel.count)
            return
        const from = list.contentY
        list.positionViewAtIndex(panel.selected, ListView.Center)
        const to = list.contentY
        list.contentY = from
        scroll.to = to
        scroll.restart()
    }

    NumberAnimation {
        id: scroll
        target: list
        property: "contentY"
        duration: 50
        easing.type: Easing.Linear
    }

    Item {
        id: header
        width: panel.width
        height: headerTitle.implicitHeight + 16

        Label {
            id: headerTitle
            x: 12
            anchors.verticalCenter: header.verticalCenter
            text: "Actions"
            font.pixelSize: 11
            font.weight: Font.DemiBold
            color: LauncherPalette.secondaryText
        }
        Label {
            anchors.right: header.right
            anchors.rightMargin: 12
            anchors.verticalCenter: header.verticalCenter
            text: "⌘K"
            font.pixelSize: 10
            font.weight: Font.Medium
            color: LauncherPalette.tertiaryText
        }
    }

    Rectangle {
        id: divider
        anchors.top: header.bottom
        width: panel.width
        height: 1
        color: LauncherPalette.separator
        opacity: 0.18
    }

    Label {
        id: emptyNote
        objectName: "orv.actionPanel.empty"
        anchors.top: divider.bottom
        width: panel.width
        visible: panel.count === 0
        padding: 12
        text: "No actions for this result"
        horizontalAlignment: Text.AlignLeft
        font.pixelSize: 12
        color: LauncherPalette.secondaryText
    }

    ListView {
        id: list
        objectName: "orv.actionPanel.list"
        anchors.top: divider.bottom
        anchors.bottom: panel.bottom
        width: panel.width
        visible: panel.count > 0
        clip: true
        spacing: 1
        topMargin: 6
        bottomMargin: 6
        leftMargin: 6
        rightMargin: 6
        boundsBehavior: Flickable.StopAtBounds
        model: panel.actions
        ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }

        delegate: Item {
            id: entry

            required property var modelData
            required property int index
            readonly property bool isSelected: entry.index === panel.selected
            // The accessibility value of the row.
            readonly property string accessibleValue: entry.isSelected ? "selected" : "unselected"

            objectName: "orv.action"
            width: list.width - list.leftMargin - list.rightMargin
            height: row.implicitHeight
            Accessible.role: Accessible.ListItem
            Accessible.name: entry.modelData.title
            Accessible.description: entry.accessibleValue

            ActionRow {
                id: row
                anchors.fill: entry
                action: entry.modelData
                selected: entry.isSelected
            }
            MouseArea {
                anchors.fill: entry
                onClicked: {
                    panel.selected = entry.index
                    panel.invokeSelected()
                }
            }
        }
    }
}
