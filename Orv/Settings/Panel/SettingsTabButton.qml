// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Orv.ViewKit

// One tab of the settings sidebar: its symbol and title on a rounded
// highlight while it is the chosen tab. The whole button takes the click,
// the empty part right of the title too. It never takes the keyboard, so
// the search field keeps it while tabs change.
AbstractButton {
    id: button

    // The tab: `id`, `title` and `symbol`.
    required property var tab
    // Whether this is the chosen tab.
    required property bool current

    objectName: "orv.settings.tab." + button.tab.id
    focusPolicy: Qt.NoFocus
    // A fixed height, so every tab sits where the sidebar's layout says.
    implicitHeight: 28
    leftPadding: 9
    rightPadding: 9
    topPadding: 6
    bottomPadding: 6

    Accessible.role: Accessible.PageTab
    Accessible.name: button.tab.title
    Accessible.description: button.current ? "selected" : "unselected"

    background: Rectangle {
        objectName: button.objectName + ".background"
        radius: 6
        color: button.current ? Qt.rgba(LauncherPalette.primaryText.r,
                                        LauncherPalette.primaryText.g,
                                        LauncherPalette.primaryText.b, 0.08)
                              : "transparent"
    }

    contentItem: RowLayout {
        spacing: 9

        Item {
            Layout.preferredWidth: 18
            Layout.preferredHeight: 16
            Layout.alignment: Qt.AlignVCenter

            SymbolIcon {
                objectName: button.objectName + ".symbol"
                anchors.centerIn: parent
                width: 15
                height: 15
                name: button.tab.symbol
                color: button.current ? LauncherPalette.primaryText : LauncherPalette.secondaryText
            }
        }

        Text {
            objectName: button.objectName + ".title"
            Layout.alignment: Qt.AlignVCenter
            text: button.tab.title
            textFormat: Text.PlainText
            font.pixelSize: 13
            font.weight: button.current ? Font.Medium : Font.Normal
            color: button.current ? LauncherPalette.primaryText : LauncherPalette.secondaryText
        }

        Item {
            Layout.fillWidth: true
        }
    }
}
