// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Orv.ViewKit

// The calculator's result row: the calculator application's icon, the
// expression over its value, and a "Copy" hint (a label only: Return copies).
// Drawn for results whose renderer key is "calculator"; any other result
// draws nothing. No hover state, animation or timer.
Control {
    id: root

    objectName: "orv.calculatorRow"
    // Nothing in the row answers the pointer (its controls inherit this):
    // no hover walk of the rows each frame they move under a still pointer.
    hoverEnabled: false

    // The row's values: the common result values plus `rowData`, which a
    // calculator result fills with its `calculatorRowData`.
    required property var result
    // Whether this is the result list's selected row.
    required property bool selected

    readonly property bool showsCalculation: !!root.result && !!root.result.rowData
                                             && root.result.rowData.kind === "calculator"
    readonly property string expression: showsCalculation ? root.result.rowData.expression : ""
    readonly property string display: showsCalculation ? root.result.rowData.display : ""

    leftPadding: 12
    rightPadding: 12
    topPadding: 8
    bottomPadding: 8
    implicitWidth: showsCalculation ? implicitContentWidth + leftPadding + rightPadding : 0
    implicitHeight: showsCalculation ? implicitContentHeight + topPadding + bottomPadding : 0

    Accessible.role: Accessible.ListItem
    Accessible.name: showsCalculation ? root.expression + " = " + root.display : ""

    background: Rectangle {
        objectName: "orv.calculatorRow.background"
        visible: root.showsCalculation
        radius: 6
        color: root.selected ? LauncherPalette.selectionFill : "transparent"
        border.width: 1
        border.color: root.selected ? LauncherPalette.selectionStroke : "transparent"
    }

    contentItem: RowLayout {
        visible: root.showsCalculation
        spacing: 14

        // The desktop's calculator, through the view kit's table of
        // applications other desktops name.
        AsyncFileIcon {
            objectName: "orv.calculatorRow.icon"
            Layout.preferredWidth: 32
            Layout.preferredHeight: 32
            Layout.alignment: Qt.AlignVCenter
            source: "bundle:com.apple.calculator"
        }

        ColumnLayout {
            Layout.alignment: Qt.AlignVCenter
            Layout.fillWidth: true
            spacing: 0

            Text {
                objectName: "orv.calculatorRow.expression"
                Layout.fillWidth: true
                text: root.showsCalculation ? root.expression + " =" : ""
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                font.family: "monospace"
                font.pixelSize: 11
                color: LauncherPalette.secondaryText
            }

            Text {
                objectName: "orv.calculatorRow.display"
                Layout.fillWidth: true
                text: root.display
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                font.family: "monospace"
                font.pixelSize: 22
                font.weight: Font.DemiBold
                color: LauncherPalette.primaryText
            }
        }

        // The text column takes the room left, as a flexible space after it
        // would, so a long value is cut short before the hint.
        Control {
            objectName: "orv.calculatorRow.copyHint"
            Layout.alignment: Qt.AlignVCenter
            leftPadding: 8
            rightPadding: 8
            topPadding: 4
            bottomPadding: 4
            background: Rectangle {
                objectName: "orv.calculatorRow.copyHint.background"
                radius: height / 2
                color: LauncherPalette.quaternaryFill
            }

            contentItem: RowLayout {
                spacing: 4

                SymbolIcon {
                    objectName: "orv.calculatorRow.copyHint.symbol"
                    Layout.alignment: Qt.AlignVCenter
                    Layout.preferredWidth: 11
                    Layout.preferredHeight: 11
                    name: "doc.on.doc"
                    color: LauncherPalette.secondaryText
                }

                Text {
                    objectName: "orv.calculatorRow.copyHint.label"
                    Layout.alignment: Qt.AlignVCenter
                    text: "Copy"
                    textFormat: Text.PlainText
                    font.pixelSize: 11
                    font.weight: Font.Medium
                    color: LauncherPalette.secondaryText
                }
            }
        }
    }
}
