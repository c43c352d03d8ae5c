// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/linux/X11UserEventTime.h"

#include <QCoreApplication>

#include <xcb/xcb.h>

namespace Orv {

// Records the X server's timestamp from key and button events, releases included, as they pass
// through the application's native event filter, and lets Qt handle them as usual.
X11UserEventTime::X11UserEventTime() {
    QCoreApplication::instance()->installNativeEventFilter(this);
}

X11UserEventTime::~X11UserEventTime() {
    // The application object may already be destroyed, leaving nothing to unregister from.
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool X11UserEventTime::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The mask drops the sent-by-a-client bit, so 0x82 counts as 2, a key press.
    switch (event->response_type & 0x7f) {
    case XCB_KEY_PRESS:
    case XCB_KEY_RELEASE:
        // xcb gives releases the same layout as presses, so one cast serves both.
        m_time = reinterpret_cast<const xcb_key_press_event_t*>(event)->time;
        break;
    case XCB_BUTTON_PRESS:
    case XCB_BUTTON_RELEASE:
        m_time = reinterpret_cast<const xcb_button_press_event_t*>(event)->time;
        break;
    default:
        break;
    }
    return false;
}

} // namespace Orv
