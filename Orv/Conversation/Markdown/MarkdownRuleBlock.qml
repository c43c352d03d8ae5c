// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Orv.ViewKit

// A thematic break of MarkdownBlocks: a separator line with space around it.
Item {
    id: rule

    required property var block
    required property var style

    objectName: rule.style.namePrefix + ".rule"
    implicitHeight: 1 + 2 * rule.style.ruleMargin

    Rectangle {
        y: rule.style.ruleMargin
        width: rule.width
        height: 1
        color: LauncherPalette.separator
    }
}
