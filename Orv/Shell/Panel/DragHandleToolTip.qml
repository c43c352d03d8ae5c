// SPDX-License-Identifier: GPL-3.0-or-later
// The drag strip's tool tip, in a file of its own so that the strip, which
// the launch's hidden panel holds, makes it (and loads the controls) only
// once the pointer first rests on it. It covers the strip, so the tip sits
// where the strip's own would.
import QtQuick
import QtQuick.Controls.Basic

Item {
    id: tip

    // The pointer is over the strip and not dragging it.
    property bool shown: false

    ToolTip.visible: tip.shown
    ToolTip.delay: 600
    ToolTip.text: qsTr("Drag to move Orv")
}
