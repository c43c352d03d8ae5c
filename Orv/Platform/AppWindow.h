// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRectF>
#include <QString>

namespace Orv {

/// One window on screen as the window list shows it. Plain value; any thread.
struct AppWindow {
    /// The window manager's client window; stable while the window lives.
    quint32 id = 0;
    /// The process that owns it.
    qint32 pid = 0;
    /// The owner's desktop-file id, as `RunningApp::desktopID` names it;
    /// empty when no desktop entry matched or the owner is no application.
    QString desktopID;
    /// The owner's `RunningApp::name`; else the class of the window's WM_CLASS.
    QString ownerName;
    /// The window's title (`_NET_WM_NAME`, else `WM_NAME`); may be empty.
    QString title;
    /// The window with its decorations, in y-up global points (see
    /// `ScreenDescription`), unrounded.
    QRectF frame;
    /// How high it stacks: 0 for ordinary windows, 3 for windows kept above
    /// the others, 20 for docks and panels.
    int layer = 0;
    /// The child of the root window that holds it: the frame the window
    /// manager put around it, or the window itself where none did; what a
    /// window of Orv's is stacked against. 0 when unknown.
    quint32 topLevel = 0;

    /// Field by field.
    friend bool operator==(const AppWindow&, const AppWindow&) = default;
};

} // namespace Orv
