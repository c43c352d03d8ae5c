// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/ScreenGrab.h"

#include <QMutex>

struct xcb_connection_t;

namespace Orv {

/// Grabs the root window with `xcb_get_image` on a connection of its own,
/// so a grab never waits behind Qt's connection (made at the first grab: a
/// run that never dims the screen never opens it), in strips of rows of at most
/// 1 MB, so Qt never waits behind more than one strip. Any thread; grabs run
/// one at a time. Null images without an X display or on a visual other than
/// 24 or 32 bits in 32-bit pixels, and when the server refuses any strip.
class X11ScreenGrab final : public ScreenGrab {
public:
    X11ScreenGrab();
    ~X11ScreenGrab() override;
    X11ScreenGrab(const X11ScreenGrab&) = delete;
    X11ScreenGrab& operator=(const X11ScreenGrab&) = delete;

    QImage grab(const QRect& rect) const override;

private:
    /// Connects at the first call; whether grabs can work. `m_mutex` held.
    bool connectOnce() const;

    mutable QMutex m_mutex;
    mutable xcb_connection_t* m_connection = nullptr;
    mutable quint32 m_root = 0;
    mutable bool m_usable = false;
};

} // namespace Orv
