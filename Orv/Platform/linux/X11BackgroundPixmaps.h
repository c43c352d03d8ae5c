// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/BackgroundPixmaps.h"

#include <QMutex>

struct xcb_connection_t;

namespace Orv {

/// Uploads pictures over an X connection of its own, so a worker's upload
/// never waits behind Qt's connection nor Qt behind it (made at the first
/// upload: a run that never dims the screen never opens it); sets and frees
/// backgrounds on Qt's connection, in order with Qt's own requests on the
/// window. `upload` any thread (uploads run one at a time), the rest main
/// thread only. Uploads fail without an X display or on a visual other than
/// 24 or 32 bits in 32-bit pixels.
class X11BackgroundPixmaps final : public BackgroundPixmaps {
public:
    X11BackgroundPixmaps();
    ~X11BackgroundPixmaps() override;
    X11BackgroundPixmaps(const X11BackgroundPixmaps&) = delete;
    X11BackgroundPixmaps& operator=(const X11BackgroundPixmaps&) = delete;

    /// The largest side, in pixels, an upload takes.
    static constexpr int largestSide = 16384;

    Pixmap upload(const QImage& picture) override;
    void setBackground(quintptr window, Pixmap pixmap) override;
    void release(Pixmap pixmap) override;

private:
    /// Connects at the first call; whether uploads can work. `m_mutex` held.
    bool connectOnce();

    QMutex m_mutex;
    xcb_connection_t* m_connection = nullptr;
    quint32 m_root = 0;
    quint8 m_depth = 0;
    quint32 m_gc = 0;
    bool m_usable = false;
};

} // namespace Orv
