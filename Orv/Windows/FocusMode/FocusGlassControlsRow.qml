// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Orv.ViewKit
import Orv.Windows

// The first row of the Focus mode: the "Glass" heading and three
// sliders, Blur, Tint and Grain, that change focus mode's look while they
// move. The row starts from the strengths its result was built with and then
// keeps its own; it follows no change made elsewhere while it is shown. Only
// a move of the user's writes, through the controls of the result's
// `focusGlassControlsRowData` (a FocusGlassControls): appearing writes
// nothing, also where a hand-edited value lies outside a slider's range. Drawn
// for results whose `rowData` is a `focusGlassControlsRowData`; any other
// result draws nothing.
Control {
    id: row

    // The row's values; `rowData` holds the three strengths and `controls`.
    required property var result
    // Whether this is the result list's selected row.
    required property bool selected

    readonly property FocusGlassControls controls: !!row.result && !!row.result.rowData
                                                   && row.result.rowData.kind === "focusGlassControls"
                                                   ? row.result.rowData.controls : null
    readonly property bool showsControls: row.controls !== null
    // The slider values, the row's own from its first result on.
    property real blur: 0
    property real tint: 0
    property real grain: 0
    property bool started: false

    function start() {
        if (row.started || !row.showsControls)
            return
        row.blur = row.result.rowData.blurOpacity
        row.tint = row.result.rowData.washOpacity
        row.grain = row.result.rowData.grainOpacity
        row.started = true
    }

    objectName: "orv.focusGlassRow"
    // Nothing in the row answers the pointer (its controls inherit this):
    // no hover walk of the rows each frame they move under a still pointer.
    hoverEnabled: false
    leftPadding: 12
    rightPadding: 12
    topPadding: 10
    bottomPadding: 10
    implicitWidth: showsControls ? implicitContentWidth + leftPadding + rightPadding : 0
    implicitHeight: showsControls ? implicitContentHeight + topPadding + bottomPadding : 0
    visible: showsControls

    onShowsControlsChanged: row.start()
    Component.onCompleted: row.start()

    Accessible.role: Accessible.ListItem
    Accessible.name: showsControls ? "Glass" : ""

    background: Rectangle {
        objectName: "orv.focusGlassRow.background"
        radius: 8
        color: row.selected ? LauncherPalette.selectionFill : "transparent"
        border.width: 1
        border.color: {
            if (row.selected)
                return LauncherPalette.selectionStroke
            const separator = LauncherPalette.separator
            return Qt.rgba(separator.r, separator.g, separator.b, separator.a * 0.36 * 0.8)
        }
    }

    contentItem: ColumnLayout {
        spacing: 10

        RowLayout {
            Layout.fillWidth: true
            spacing: 10

            SymbolIcon {
                objectName: "orv.focusGlassRow.icon"
                Layout.preferredWidth: 22
                Layout.preferredHeight: 15
                Layout.alignment: Qt.AlignVCenter
                name: "slider.horizontal.3"
                color: LauncherPalette.tintColor("teal")
            }

            ColumnLayout {
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignVCenter
                spacing: 1

                Text {
                    objectName: "orv.focusGlassRow.title"
                    Layout.fillWidth: true
                    text: "Glass"
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font.pixelSize: 14
                    font.weight: Font.DemiBold
                    color: LauncherPalette.primaryText
                }

                Text {
                    objectName: "orv.focusGlassRow.subtitle"
                    Layout.fillWidth: true
                    text: "Adjust while Focus is active"
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font.pixelSize: 11
                    color: LauncherPalette.secondaryText
                }
            }

            Control {
                objectName: "orv.focusGlassRow.live"
                Layout.alignment: Qt.AlignVCenter
                leftPadding: 7
                rightPadding: 7
                topPadding: 2
                bottomPadding: 2

                background: Rectangle {
                    radius: 4
                    color: LauncherPalette.chipFill
                    border.width: 0.5
                    border.color: {
                        const separator = LauncherPalette.separator
                        return Qt.rgba(separator.r, separator.g, separator.b, separator.a * 0.36)
                    }
                }

                contentItem: Text {
                    objectName: "orv.focusGlassRow.live.label"
                    text: "Live"
                    textFormat: Text.PlainText
                    font.pixelSize: 10
                    font.weight: Font.Medium
                    color: LauncherPalette.secondaryText
                }
            }
        }

        FocusGlassSlider {
            objectName: "orv.focusGlassRow.blur"
            Layout.fillWidth: true
            title: "Blur"
            symbol: "drop.fill"
            value: row.blur
            to: 1
            label: row.controls ? row.controls.percentLabel(row.blur) : ""
            onMoved: position => {
                row.blur = position
                row.controls.setBlurOpacity(position)
            }
        }

        FocusGlassSlider {
            objectName: "orv.focusGlassRow.tint"
            Layout.fillWidth: true
            title: "Tint"
            symbol: "circle.fill"
            value: row.tint
            to: 0.5
            label: row.controls ? row.controls.percentLabel(row.tint) : ""
            onMoved: position => {
                row.tint = position
                row.controls.setWashOpacity(position)
            }
        }

        FocusGlassSlider {
            objectName: "orv.focusGlassRow.grain"
            Layout.fillWidth: true
            title: "Grain"
            symbol: "waveform"
            value: row.grain
            to: 0.4
            label: row.controls ? row.controls.percentLabel(row.grain) : ""
            onMoved: position => {
                row.grain = position
                row.controls.setGrainOpacity(position)
            }
        }
    }
}
