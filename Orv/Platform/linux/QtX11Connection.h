// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <xcb/xcb.h>

namespace Orv {

/// Qt's own X connection and the root window of its screen, or nulls when
/// the application does not run on X11. Plain value; main thread only.
struct QtX11Connection {
    xcb_connection_t* connection = nullptr;
    xcb_window_t root = 0;
    /// The X screen number Qt's display uses.
    int screenNumber = 0;

    /// Whether there is an X11 display.
    explicit operator bool() const { return connection && root; }

    /// The connection of the running `QGuiApplication`, if it is on X11.
    static QtX11Connection current();
};

/// Interns `name` on `connection`; 0 when the server does not answer.
xcb_atom_t internAtom(xcb_connection_t* connection, const char* name);

} // namespace Orv
