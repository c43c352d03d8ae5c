// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Orv.LauncherViews
import Orv.ViewKit

// A bare search row for the root view: the query in one field, and the
// keys the root view acts on turned into signals.
Item {
    id: bar

    // The launcher's search.
    required property LauncherSearch search

    // Return.
    signal submit()
    // Escape.
    signal cancel()
    // The Up arrow.
    signal arrowUp()
    // The Down arrow.
    signal arrowDown()
    // Tab.
    signal tab()
    // A shortcut of one of the selected result's actions.
    signal action(var action)

    implicitWidth: 680
    implicitHeight: 62

    SymbolIcon {
        id: glass
        x: 18
        anchors.verticalCenter: bar.verticalCenter
        width: 18
        height: 18
        name: "magnifyingglass"
        color: LauncherPalette.secondaryText
    }

    TextInput {
        id: field
        objectName: "orv.searchField"
        anchors.left: glass.right
        anchors.leftMargin: 10
        anchors.right: bar.right
        anchors.rightMargin: 18
        anchors.verticalCenter: bar.verticalCenter
        focus: true
        font.pixelSize: 22
        font.weight: Font.Light
        color: LauncherPalette.primaryText
        selectByMouse: true
        text: bar.search.query
        onTextEdited: bar.search.query = field.text

        Text {
            anchors.fill: field
            visible: field.text === ""
            text: bar.search.currentMode !== undefined ? bar.search.currentMode.placeholder
                                                        : "Search apps…"
            textFormat: Text.PlainText
            font: field.font
            color: LauncherPalette.tertiaryText
        }

        Keys.onPressed: event => {
            switch (event.key) {
            case Qt.Key_Return:
            case Qt.Key_Enter:
                bar.submit()
                break
            case Qt.Key_Escape:
                bar.cancel()
                break
            case Qt.Key_Up:
                bar.arrowUp()
                break
            case Qt.Key_Down:
                bar.arrowDown()
                break
            case Qt.Key_Tab:
                bar.tab()
                break
            default:
                return
            }
            event.accepted = true
        }
    }
}
