// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Controls.impl
import QtQuick.Layouts

// The calculator's result row: the calculator icon, the expression over its
// value, and a "Copy" hint (a label only: Return copies). Drawn for results
// whose renderer key is "calculator"; any other result draws nothing. No
// hover state, animation or timer.
Control {
    id: root

    objectName: "orv.calculatorRow"

    // The row's values: the common result values plus `details`, which a
    // calculator result fills with its "expression" and "display" texts.
    required property var result
    // Whether this is the result list's selected row.
    required property bool selected

    readonly property var details: result && result.details ? result.details : ({})
    readonly property bool showsCalculation: typeof details.display === "string"

    // Secondary text, the quiet fill of the chip and the selection tint,
    // from the palette of Orv's windows.
    readonly property color secondaryColor: withAlpha(palette.windowText, 0.55)
    readonly property color quietFillColor: withAlpha(palette.windowText, 0.06)
    readonly property color selectionColor: palette.highlight

    function withAlpha(color: color, alpha: real): color {
        return Qt.rgba(color.r, color.g, color.b, alpha);
    }

    leftPadding: 12
    rightPadding: 12
    topPadding: 8
    bottomPadding: 8
    implicitWidth: showsCalculation ? implicitContentWidth + leftPadding + rightPadding : 0
    implicitHeight: showsCalculation ? implicitContentHeight + topPadding + bottomPadding : 0

    Accessible.role: Accessible.ListItem
    Accessible.name: showsCalculation ? details.expression + " = " + details.display : ""

    background: Rectangle {
        objectName: "orv.calculatorRow.background"
        visible: root.showsCalculation
        radius: 6
        color: root.selected ? root.withAlpha(root.selectionColor, 0.18) : "transparent"
        border.width: 1
        border.color: root.selected ? root.withAlpha(root.selectionColor, 0.46) : "transparent"
    }

    contentItem: RowLayout {
        visible: root.showsCalculation
        spacing: 14

        IconImage {
            objectName: "orv.calculatorRow.icon"
            Layout.preferredWidth: 32
            Layout.preferredHeight: 32
            Layout.alignment: Qt.AlignVCenter
            sourceSize.width: 32
            sourceSize.height: 32
            name: "accessories-calculator"
        }

        ColumnLayout {
            Layout.alignment: Qt.AlignVCenter
            Layout.fillWidth: true
            spacing: 0

            Text {
                objectName: "orv.calculatorRow.expression"
                Layout.fillWidth: true
                text: root.showsCalculation ? root.details.expression + " =" : ""
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                font.family: "monospace"
                font.pixelSize: 11
                color: root.secondaryColor
            }

            Text {
                objectName: "orv.calculatorRow.display"
                Layout.fillWidth: true
                text: root.showsCalculation ? root.details.display : ""
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                font.family: "monospace"
                font.pixelSize: 22
                font.weight: Font.DemiBold
                color: root.palette.windowText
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
                radius: height / 2
                color: root.quietFillColor
            }

            contentItem: RowLayout {
                spacing: 4

                IconImage {
                    Layout.alignment: Qt.AlignVCenter
                    Layout.preferredWidth: 11
                    Layout.preferredHeight: 11
                    sourceSize.width: 11
                    sourceSize.height: 11
                    name: "edit-copy-symbolic"
                    color: root.secondaryColor
                }

                Text {
                    Layout.alignment: Qt.AlignVCenter
                    text: "Copy"
                    font.pixelSize: 11
                    font.weight: Font.Medium
                    color: root.secondaryColor
                }
            }
        }
    }
}
