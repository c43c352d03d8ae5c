// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QtGlobal>

namespace Orv {

/// Pictures held by the display server and shown as a window's background:
/// the server paints an exposed window from its background itself, so a
/// large opaque picture costs the main thread no copy when the window shows.
///
/// `upload` may be called from any thread and blocks on the display server:
/// call it from a worker. `setBackground` and `release` are main thread only.
class BackgroundPixmaps {
public:
    /// A picture on the server; `none` is no picture.
    using Pixmap = quint32;
    static constexpr Pixmap none = 0;

    virtual ~BackgroundPixmaps() = default;

    /// Puts `picture` (opaque) on the server and returns it once the server
    /// holds all of it; `none` when the server refuses, there is no display,
    /// or its pixels are not 32-bit RGB.
    virtual Pixmap upload(const QImage& picture) = 0;
    /// Makes `pixmap` (`none`: no background) the background of `window`
    /// (a native window id, `QWindow::winId`) and repaints the window with it.
    virtual void setBackground(quintptr window, Pixmap pixmap) = 0;
    /// Frees `pixmap` (not `none`). A window whose background it is keeps
    /// showing it: free it once the window has a new one.
    virtual void release(Pixmap pixmap) = 0;
};

} // namespace Orv
