// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/linux/X11KeyboardLayout.h"

#include <QGuiApplication>

#include <xcb/xcb.h>
#include <xkbcommon/xkbcommon-x11.h>
#include <xkbcommon/xkbcommon.h>

// xcb's XKB header names a member `explicit`, which C++ reserves.
#define explicit explicit_
#include <xcb/xkb.h>
#undef explicit

namespace Orv {

void X11KeyboardLayout::KeymapDeleter::operator()(xkb_keymap* keymap) const {
    xkb_keymap_unref(keymap);
}

void X11KeyboardLayout::ContextDeleter::operator()(xkb_context* context) const {
    xkb_context_unref(context);
}

X11KeyboardLayout::X11KeyboardLayout() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    // The offscreen platform offers the interface without a connection.
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return;
    if (!xkb_x11_setup_xkb_extension(
            connection, XKB_X11_MIN_MAJOR_XKB_VERSION, XKB_X11_MIN_MINOR_XKB_VERSION,
            XKB_X11_SETUP_XKB_EXTENSION_NO_FLAGS, nullptr, nullptr, &m_xkbEventBase, nullptr))
        return;
    m_deviceID = xkb_x11_get_core_keyboard_device_id(connection);
    m_context.reset(xkb_context_new(XKB_CONTEXT_NO_FLAGS));
    if (m_deviceID < 0 || !m_context)
        return;
    m_connection = connection;
    // Qt selects the keyboard-change events on its connection; watch them too.
    qGuiApp->installNativeEventFilter(this);
}

X11KeyboardLayout::~X11KeyboardLayout() {
    if (m_connection && qGuiApp)
        qGuiApp->removeNativeEventFilter(this);
}

xkb_keymap* X11KeyboardLayout::keymap() const {
    if (!m_keymap && m_connection) {
        m_keymap.reset(xkb_x11_keymap_new_from_device(m_context.get(), m_connection, m_deviceID,
                                                      XKB_KEYMAP_COMPILE_NO_FLAGS));
    }
    return m_keymap.get();
}

std::optional<quint32> X11KeyboardLayout::keycode(QByteArrayView xkbKeyName) const {
    xkb_keymap* map = keymap();
    if (!map)
        return std::nullopt;
    const xkb_keycode_t code = xkb_keymap_key_by_name(map, xkbKeyName.toByteArray().constData());
    if (code == XKB_KEYCODE_INVALID)
        return std::nullopt;
    return code;
}

std::optional<QByteArray> X11KeyboardLayout::keyName(quint32 keycode) const {
    xkb_keymap* map = keymap();
    const char* name = map ? xkb_keymap_key_get_name(map, keycode) : nullptr;
    if (!name)
        return std::nullopt;
    return QByteArray(name);
}

std::optional<QString> X11KeyboardLayout::character(QByteArrayView xkbKeyName) const {
    const auto code = keycode(xkbKeyName);
    if (!code)
        return std::nullopt;
    xkb_keymap* map = keymap();
    // Only the current group is taken from the device: modifiers held right
    // now (while recording a hot key, say) must not change the answer.
    xkb_state* deviceState = xkb_x11_state_new_from_device(map, m_connection, m_deviceID);
    if (!deviceState)
        return std::nullopt;
    const xkb_layout_index_t group =
        xkb_state_serialize_layout(deviceState, XKB_STATE_LAYOUT_EFFECTIVE);
    xkb_state_unref(deviceState);

    xkb_state* state = xkb_state_new(map);
    if (!state)
        return std::nullopt;
    xkb_state_update_mask(state, 0, 0, 0, 0, 0, group);
    char text[16] = {};
    const int length = xkb_state_key_get_utf8(state, *code, text, sizeof text);
    xkb_state_unref(state);
    if (length <= 0 || length >= int(sizeof text))
        return std::nullopt;
    return QString::fromUtf8(text, length);
}

bool X11KeyboardLayout::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    const quint8 type = event->response_type & ~0x80;
    if (type == XCB_MAPPING_NOTIFY) {
        m_keymap.reset();
    } else if (type == m_xkbEventBase) {
        const quint8 xkbType = event->pad0; // the XKB event's own type
        if (xkbType == XCB_XKB_NEW_KEYBOARD_NOTIFY || xkbType == XCB_XKB_MAP_NOTIFY)
            m_keymap.reset();
    }
    return false; // Qt needs these events too
}

} // namespace Orv
