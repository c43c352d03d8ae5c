// SPDX-License-Identifier: GPL-3.0-or-later
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Orv.AgentMode
import Orv.ViewKit

// The conversation tabs of an agent's mode, 30 high under the search bar:
// one chip per tab in a strip that scrolls sideways, a divider between two
// chips, then the menu of all tabs (from five tabs on), the history button
// and the new-tab button. The panel hands it the agent modes' chrome;
// everything it shows comes from the chrome's agent provider and everything
// it does is one of its operations. A change of the active tab scrolls its
// chip to the middle of the strip, but not when the bar first shows. Its
// buttons never take the keyboard from the prompt.
Item {
    id: bar

    // The agent modes' chrome; null: no tabs.
    property AgentModeChrome chrome: null
    // How many tabs show.
    readonly property int tabCount: tabs.count

    objectName: "orv.conversationTabBar"
    implicitWidth: 680
    implicitHeight: 30

    ConversationTabsModel {
        id: tabs
        provider: bar.chrome !== null ? bar.chrome.provider : null
        onActiveTabChanged: strip.centre(tabs.activeIndex)
    }

    Rectangle {
        anchors.bottom: bar.bottom
        width: bar.width
        height: 1
        color: LauncherPalette.panelStroke
    }

    ListView {
        id: strip

        // Scrolls the chip of `row` to the middle, animated.
        function centre(row) {
            scroll.stop()
            const from = strip.contentX
            strip.positionViewAtIndex(row, ListView.Center)
            const to = strip.contentX
            strip.contentX = from
            scroll.to = to
            scroll.start()
        }

        objectName: "orv.tabStrip"
        anchors.left: bar.left
        anchors.right: buttons.left
        height: bar.height
        orientation: ListView.Horizontal
        leftMargin: 8
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        interactive: strip.contentWidth > strip.width
        model: tabs

        NumberAnimation {
            id: scroll
            objectName: "orv.tabStrip.scroll"
            target: strip
            property: "contentX"
            duration: 280
            easing.type: Easing.OutCubic
        }

        delegate: Row {
            id: item

            required property int index
            required property string title
            required property bool active

            height: strip.height

            ConversationTabChip {
                title: item.title
                active: item.active
                onSelected: tabs.select(item.index)
                onCloseRequested: tabs.close(item.index)
            }
            Rectangle {
                objectName: "orv.tabDivider"
                anchors.verticalCenter: item.verticalCenter
                visible: item.index < tabs.count - 1
                width: 1
                height: 16
                color: LauncherPalette.panelStroke
            }
        }
    }

    Row {
        id: buttons
        anchors.right: bar.right
        anchors.rightMargin: 6
        anchors.verticalCenter: bar.verticalCenter

        TabBarButton {
            id: overflow
            objectName: "orv.tabOverflow"
            visible: tabs.count >= 5
            symbol: "chevron.down"
            toolTipText: "All conversations"
            onClicked: menu.popup(overflow, 0, overflow.height)

            Menu {
                id: menu
                objectName: "orv.tabOverflow.menu"

                Instantiator {
                    model: tabs
                    delegate: MenuItem {
                        id: entry

                        required property int index
                        required property string title
                        required property bool active

                        objectName: "orv.tabOverflow.item"
                        text: entry.title
                        // Marks the active tab; the item is no toggle.
                        checked: entry.active
                        onTriggered: tabs.select(entry.index)

                        contentItem: Row {
                            spacing: 6
                            leftPadding: 4
                            SymbolIcon {
                                anchors.verticalCenter: parent.verticalCenter
                                width: 11
                                height: 11
                                name: "checkmark"
                                color: LauncherPalette.primaryText
                                opacity: entry.checked ? 1 : 0
                            }
                            Text {
                                anchors.verticalCenter: parent.verticalCenter
                                width: Math.min(implicitWidth, 320)
                                text: entry.title
                                textFormat: Text.PlainText
                                maximumLineCount: 1
                                elide: Text.ElideRight
                                font.pixelSize: 13
                                color: LauncherPalette.primaryText
                            }
                        }
                    }
                    onObjectAdded: (index, object) => menu.insertItem(index, object)
                    onObjectRemoved: (index, object) => menu.removeItem(object)
                }
            }
        }

        TabBarButton {
            objectName: "orv.history"
            symbol: "clock.arrow.circlepath"
            toolTipText: "Conversation history"
            symbolColor: tabs.historyShown ? LauncherPalette.accent : LauncherPalette.secondaryText
            fill: tabs.historyShown ? Qt.rgba(LauncherPalette.accent.r, LauncherPalette.accent.g,
                                              LauncherPalette.accent.b, 0.18)
                                    : "transparent"
            Accessible.description: tabs.historyShown ? "active" : "inactive"
            onClicked: tabs.toggleHistory()
        }

        TabBarButton {
            objectName: "orv.newTab"
            symbol: "plus"
            toolTipText: "New conversation (Ctrl+T)"
            onClicked: tabs.newTab()
        }
    }
}
