// SPDX-License-Identifier: GPL-3.0-or-later
// The phrase delegates read the row's id; Qt 6.4's qmllint cannot follow it
// into a delegate (the bound component behaviour arrives with Qt 6.5).
// qmllint disable unqualified
import QtQuick
import Orv.ViewKit
import Orv.Conversation

// The row shown while the agent has not begun to answer: a small symbol and
// a word that change every 1.6 s on the engine's clock, cross-fading over
// 0.25 s, round the eight phrases and back. A new row, and a row shown again
// after it was hidden (the timeline hides it between prompts), starts at
// "Thinking…"; the phrases step only while the row is visible, in a window
// and, as the host says, in view.
TimelineRowLayout {
    id: row

    // The (symbol, phrase) pairs, in order.
    readonly property var phrases: [
        { symbol: "circle.fill", phrase: "Thinking…" },
        { symbol: "sparkle", phrase: "Philosophising…" },
        { symbol: "hourglass", phrase: "Pondering…" },
        { symbol: "brain", phrase: "Cogitating…" },
        { symbol: "cloud.fill", phrase: "Mulling…" },
        { symbol: "eye.fill", phrase: "Reflecting…" },
        { symbol: "flame.fill", phrase: "Reasoning…" },
        { symbol: "leaf.fill", phrase: "Contemplating…" }
    ]
    // Whether the host shows this row within its visible area.
    property bool inView: true
    // The entry shown: 0 to 7.
    readonly property int index: ticker.phase
    readonly property string symbol: phrases[index].symbol
    readonly property string phrase: phrases[index].phrase

    objectName: "orv.timeline.thinking"
    // Scrolled out of view it only pauses; hidden, its turn is over.
    onVisibleChanged: if (!visible) ticker.restart()

    StreamingDotsTicker {
        id: ticker
        interval: 1600
        phaseCount: 8
        running: row.inView && row.visible && row.Window.window !== null
    }

    marker: Item {
        objectName: "orv.timeline.thinking.marker"
        width: 16
        height: 12
        Repeater {
            model: row.phrases
            delegate: SymbolIcon {
                required property var modelData
                required property int index
                objectName: "orv.timeline.thinking.symbol"
                anchors.horizontalCenter: parent.horizontalCenter
                width: 9
                height: 9
                name: modelData.symbol
                color: Markdown.withOpacity(LauncherPalette.accent, 0.7)
                opacity: index === row.index ? 1 : 0
                visible: opacity > 0
                Behavior on opacity {
                    NumberAnimation { duration: 250; easing.type: Easing.InOutQuad }
                }
            }
        }
    }

    FontMetrics {
        id: metrics
        font: Markdown.font(13)
    }

    Item {
        width: row.contentWidth
        height: metrics.height
        Repeater {
            model: row.phrases
            delegate: Text {
                required property var modelData
                required property int index
                objectName: "orv.timeline.thinking.phrase"
                text: modelData.phrase
                textFormat: Text.PlainText
                font: Markdown.font(13)
                color: LauncherPalette.secondaryText
                opacity: index === row.index ? 1 : 0
                visible: opacity > 0
                Behavior on opacity {
                    NumberAnimation { duration: 250; easing.type: Easing.InOutQuad }
                }
            }
        }
    }
}
