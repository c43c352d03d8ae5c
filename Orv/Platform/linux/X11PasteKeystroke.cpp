// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/linux/X11PasteKeystroke.h"

#include "Platform/KeyboardLayout.h"
#include "Platform/WindowSystem.h"
#include "Platform/linux/XcbReply.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QList>

#include <xcb/xcb.h>
#include <xcb/xtest.h>

namespace Orv {

namespace {

// The places of V, Insert and BackSpace on a US keyboard, as stored key
// combinations name them.
constexpr quint32 vVirtualKeyCode = 9;
constexpr quint32 insertVirtualKeyCode = 0x72;
constexpr quint32 backspaceVirtualKeyCode = 51;
// Rows of the modifier mapping: Shift, Lock, Control, Mod1 … Mod5.
constexpr int shiftModifierIndex = 0;
constexpr int controlModifierIndex = 2;
// WM_CLASS is two short names; more is not a class.
constexpr quint32 wmClassMaxWords = 256;

void fakeKey(xcb_connection_t* connection, quint8 type, xcb_keycode_t keycode) {
    xcb_test_fake_input(connection, type, keycode, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
}

struct KeyPlan {
    quint32 virtualKeyCode;
    bool control;
    bool shift;
};

KeyPlan planOf(PasteTarget::Keys keys) {
    switch (keys) {
    case PasteTarget::Keys::ControlV:
        return {vVirtualKeyCode, true, false};
    case PasteTarget::Keys::ControlShiftV:
        return {vVirtualKeyCode, true, true};
    case PasteTarget::Keys::ShiftInsert:
        return {insertVirtualKeyCode, false, true};
    }
    return {vVirtualKeyCode, true, false};
}

std::optional<xcb_keycode_t> keycodeOf(const KeyboardLayout& layout, quint32 virtualKeyCode) {
    const std::optional<quint32> key = layout.keycodeForVirtualKey(virtualKeyCode);
    if (!key || *key > 255)
        return std::nullopt;
    return xcb_keycode_t(*key);
}

} // namespace

X11PasteKeystroke::X11PasteKeystroke(const KeyboardLayout& layout, const WindowSystem& windows)
    : m_layout(layout)
    , m_windows(windows) {
    if (const auto* x11 =
            qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr)
        m_connection = x11->connection();
}

std::optional<PasteTarget> X11PasteKeystroke::pasteTarget() {
    if (!m_connection)
        return std::nullopt;
    const std::optional<quintptr> window = m_windows.keyboardWindow();
    if (!window)
        return std::nullopt;
    const auto wmClass =
        xcbReplyOrNone(m_connection,
                       xcb_get_property(m_connection, false, xcb_window_t(*window),
                                        XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 0, wmClassMaxWords),
                       &xcb_get_property_reply);
    QList<QByteArray> names;
    if (wmClass && wmClass->format == 8)
        names = QByteArray(static_cast<const char*>(xcb_get_property_value(wmClass.get())),
                           xcb_get_property_value_length(wmClass.get()))
                    .split('\0');
    const PasteTarget target{*window,
                             PasteTarget::keysForWindowClass(QString::fromLatin1(names.value(0)),
                                                             QString::fromLatin1(names.value(1)))};
    if (!keycodeOf(m_layout, planOf(target.keys).virtualKeyCode))
        return std::nullopt;
    return target;
}

void X11PasteKeystroke::postPasteKeystroke(PasteTarget::Keys keys) {
    if (!m_connection)
        return;
    const KeyPlan plan = planOf(keys);
    const std::optional<xcb_keycode_t> key = keycodeOf(m_layout, plan.virtualKeyCode);
    if (!key)
        return;
    const auto modifiersCookie = xcb_get_modifier_mapping(m_connection);
    const auto keysCookie = xcb_query_keymap(m_connection);
    const auto modifiers =
        xcbReplyOrNone(m_connection, modifiersCookie, xcb_get_modifier_mapping_reply);
    const auto held = xcbReplyOrNone(m_connection, keysCookie, xcb_query_keymap_reply);
    if (!modifiers || !held)
        return;
    const int perModifier = modifiers->keycodes_per_modifier;
    const xcb_keycode_t* modifierKeys = xcb_get_modifier_mapping_keycodes(modifiers.get());
    const auto firstKeyOf = [&](int modifierIndex) {
        xcb_keycode_t found = 0;
        for (int i = 0; i < perModifier && found == 0; ++i)
            found = modifierKeys[modifierIndex * perModifier + i];
        return found;
    };
    QList<xcb_keycode_t> chord;
    if (plan.control)
        chord.append(firstKeyOf(controlModifierIndex));
    if (plan.shift)
        chord.append(firstKeyOf(shiftModifierIndex));
    if (chord.contains(0))
        return;
    for (int i = 0; i < 8 * perModifier; ++i) {
        const xcb_keycode_t down = modifierKeys[i];
        if (down != 0 && (held->keys[down / 8] & (1 << (down % 8))))
            fakeKey(m_connection, XCB_KEY_RELEASE, down);
    }
    for (const xcb_keycode_t modifier : chord)
        fakeKey(m_connection, XCB_KEY_PRESS, modifier);
    fakeKey(m_connection, XCB_KEY_PRESS, *key);
    fakeKey(m_connection, XCB_KEY_RELEASE, *key);
    for (auto it = chord.crbegin(); it != chord.crend(); ++it)
        fakeKey(m_connection, XCB_KEY_RELEASE, *it);
    xcb_flush(m_connection);
}

void X11PasteKeystroke::postBackspaces(int count) {
    if (!m_connection || count <= 0)
        return;
    const std::optional<xcb_keycode_t> key = keycodeOf(m_layout, backspaceVirtualKeyCode);
    if (!key)
        return;
    for (int i = 0; i < count; ++i) {
        fakeKey(m_connection, XCB_KEY_PRESS, *key);
        fakeKey(m_connection, XCB_KEY_RELEASE, *key);
    }
    xcb_flush(m_connection);
}

} // namespace Orv
