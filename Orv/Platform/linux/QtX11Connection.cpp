// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/linux/QtX11Connection.h"

#include "Platform/linux/XcbReply.h"

#include <QGuiApplication>

#include <X11/Xlib.h>
#include <cstring>

namespace Orv {

// Borrows the X connection Qt already holds and finds the root window of its default screen;
// `internAtom` looks up names on such a connection.
QtX11Connection QtX11Connection::current() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    // The offscreen platform offers the interface without a connection.
    if (!x11 || !x11->connection())
        return {};
    QtX11Connection result;
    result.connection = x11->connection();
    if (Display* display = x11->display())
        result.screenNumber = DefaultScreen(display);
    xcb_screen_iterator_t roots = xcb_setup_roots_iterator(xcb_get_setup(result.connection));
    // Screens are listed in order: screen 1 takes one step, and `rem` at 0 means the list ended
    // first.
    for (int screen = result.screenNumber; roots.rem && screen > 0; --screen)
        xcb_screen_next(&roots);
    result.root = roots.rem ? roots.data->root : 0;
    // Connection and root are set together or not at all.
    if (!result.root)
        result.connection = nullptr;
    return result;
}

xcb_atom_t internAtom(xcb_connection_t* connection, const char* name) {
    const auto reply = xcbReplyOrNone(
        connection, xcb_intern_atom(connection, false, quint16(std::strlen(name)), name),
        &xcb_intern_atom_reply);
    // A failed request gives XCB_ATOM_NONE.
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

} // namespace Orv
