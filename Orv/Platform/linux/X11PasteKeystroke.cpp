// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/linux/X11PasteKeystroke.h"

#include "Platform/KeyboardLayout.h"
#include "Platform/linux/XcbReply.h"

#include <QGuiApplication>

#include <xcb/xcb.h>
#include <xcb/xtest.h>

namespace Orv {

namespace {

// The places of V and BackSpace on a US keyboard, as stored key
// combinations name them.
constexpr quint32 vVirtualKeyCode = 9;
constexpr quint32 backspaceVirtualKeyCode = 51;
// Rows of the modifier mapping: Shift, Lock, Control, Mod1 … Mod5.
constexpr int controlModifierIndex = 2;

void fakeKey(xcb_connection_t* connection, quint8 type, xcb_keycode_t keycode) {
    xcb_test_fake_input(connection, type, keycode, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
}

} // namespace

X11PasteKeystroke::X11PasteKeystroke(const KeyboardLayout& layout)
    : m_layout(layout) {
    if (const auto* x11 =
            qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr)
        m_connection = x11->connection();
}

void X11PasteKeystroke::postPasteKeystroke() {
    if (!m_connection)
        return;
    const std::optional<quint32> vKey = m_layout.keycodeForVirtualKey(vVirtualKeyCode);
    if (!vKey || *vKey > 255)
        return;
    const auto modifiersCookie = xcb_get_modifier_mapping(m_connection);
    const auto keysCookie = xcb_query_keymap(m_connection);
    const auto modifiers =
        xcbReplyOrNone(m_connection, modifiersCookie, xcb_get_modifier_mapping_reply);
    const auto keys = xcbReplyOrNone(m_connection, keysCookie, xcb_query_keymap_reply);
    if (!modifiers || !keys)
        return;
    const int perModifier = modifiers->keycodes_per_modifier;
    const xcb_keycode_t* modifierKeys = xcb_get_modifier_mapping_keycodes(modifiers.get());
    xcb_keycode_t control = 0;
    for (int i = 0; i < perModifier && control == 0; ++i)
        control = modifierKeys[controlModifierIndex * perModifier + i];
    if (control == 0)
        return;
    for (int i = 0; i < 8 * perModifier; ++i) {
        const xcb_keycode_t key = modifierKeys[i];
        if (key != 0 && (keys->keys[key / 8] & (1 << (key % 8))))
            fakeKey(m_connection, XCB_KEY_RELEASE, key);
    }
    const auto v = xcb_keycode_t(*vKey);
    fakeKey(m_connection, XCB_KEY_PRESS, control);
    fakeKey(m_connection, XCB_KEY_PRESS, v);
    fakeKey(m_connection, XCB_KEY_RELEASE, v);
    fakeKey(m_connection, XCB_KEY_RELEASE, control);
    xcb_flush(m_connection);
}

void X11PasteKeystroke::postBackspaces(int count) {
    if (!m_connection || count <= 0)
        return;
    const std::optional<quint32> backspace = m_layout.keycodeForVirtualKey(backspaceVirtualKeyCode);
    if (!backspace || *backspace > 255)
        return;
    const auto key = xcb_keycode_t(*backspace);
    for (int i = 0; i < count; ++i) {
        fakeKey(m_connection, XCB_KEY_PRESS, key);
        fakeKey(m_connection, XCB_KEY_RELEASE, key);
    }
    xcb_flush(m_connection);
}

} // namespace Orv
