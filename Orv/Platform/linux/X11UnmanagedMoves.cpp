// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/linux/X11UnmanagedMoves.h"

#include <QCoreApplication>

#include <xcb/xcb.h>

namespace Orv {

namespace {

// The bit of an event's type that marks it as sent by a client: Qt takes the
// position of such a word as the window's place on the root.
constexpr quint8 sentByAClient = 0x80;

} // namespace

X11UnmanagedMoves::X11UnmanagedMoves() {
    QCoreApplication::instance()->installNativeEventFilter(this);
}

X11UnmanagedMoves::~X11UnmanagedMoves() {
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool X11UnmanagedMoves::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (eventType != "xcb_generic_event_t")
        return false;
    auto* event = static_cast<xcb_generic_event_t*>(message);
    if ((event->response_type & ~sentByAClient) != XCB_CONFIGURE_NOTIFY)
        return false;
    auto* configured = reinterpret_cast<xcb_configure_notify_event_t*>(event);
    // Only the window's own word of itself (not a parent's of a child), and
    // only of a window no window manager frames.
    if (configured->override_redirect && configured->event == configured->window)
        event->response_type |= sentByAClient;
    return false;
}

} // namespace Orv
