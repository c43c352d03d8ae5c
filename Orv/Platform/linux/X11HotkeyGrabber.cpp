// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/linux/X11HotkeyGrabber.h"

#include "Platform/KeyboardLayout.h"
#include "Platform/linux/QtX11Connection.h"
#include "Platform/linux/XcbReply.h"

#include <QGuiApplication>

#include <xcb/xcb.h>
#include <xkbcommon/xkbcommon-keysyms.h>

namespace Orv {

namespace {

// Which X modifier bits Super, Alt and Num Lock are on, read from the
// server's modifier mapping; the usual bits where a keysym is on none.
struct ModifierBits {
    quint16 super = XCB_MOD_MASK_4;
    quint16 alt = XCB_MOD_MASK_1;
    quint16 numLock = XCB_MOD_MASK_2;
};

ModifierBits readModifierBits(xcb_connection_t* connection) {
    ModifierBits bits;
    // Both asked at once, so the two replies take one round trip.
    const xcb_setup_t* setup = xcb_get_setup(connection);
    const xcb_keycode_t firstKeycode = setup->min_keycode;
    const auto modifierCookie = xcb_get_modifier_mapping(connection);
    const auto keyboardCookie = xcb_get_keyboard_mapping(
        connection, firstKeycode, quint8(setup->max_keycode - firstKeycode + 1));
    const auto mapping =
        xcbReplyOrNone(connection, modifierCookie, &xcb_get_modifier_mapping_reply);
    const auto keyboard =
        xcbReplyOrNone(connection, keyboardCookie, &xcb_get_keyboard_mapping_reply);
    if (!mapping || !keyboard)
        return bits;
    const xcb_keycode_t* modifierKeys = xcb_get_modifier_mapping_keycodes(mapping.get());
    const int perModifier = mapping->keycodes_per_modifier;
    const xcb_keysym_t* keysyms = xcb_get_keyboard_mapping_keysyms(keyboard.get());
    const int keysymCount = xcb_get_keyboard_mapping_keysyms_length(keyboard.get());
    const int perKeycode = keyboard->keysyms_per_keycode;
    // Only the few keys on a modifier are looked at, not every key's symbols.
    const auto bitOf = [&](xcb_keysym_t keysym, quint16 fallback) -> quint16 {
        for (int modifier = 0; modifier < 8; ++modifier) {
            for (int i = 0; i < perModifier; ++i) {
                const xcb_keycode_t key = modifierKeys[modifier * perModifier + i];
                // 0 marks an unused slot.
                if (key < firstKeycode)
                    continue;
                const int first = (key - firstKeycode) * perKeycode;
                for (int column = 0; column < perKeycode && first + column < keysymCount;
                     ++column) {
                    if (keysyms[first + column] == keysym)
                        return quint16(1u << modifier);
                }
            }
        }
        return fallback;
    };
    bits.super = bitOf(XKB_KEY_Super_L, bits.super);
    bits.alt = bitOf(XKB_KEY_Alt_L, bits.alt);
    bits.numLock = bitOf(XKB_KEY_Num_Lock, bits.numLock);
    return bits;
}

quint16 xModifiers(quint64 modifierMask, const ModifierBits& bits) {
    quint16 modifiers = 0;
    if (modifierMask & KeyCombo::Command)
        modifiers |= XCB_MOD_MASK_CONTROL;
    if (modifierMask & KeyCombo::Control)
        modifiers |= bits.super;
    if (modifierMask & KeyCombo::Option)
        modifiers |= bits.alt;
    if (modifierMask & KeyCombo::Shift)
        modifiers |= XCB_MOD_MASK_SHIFT;
    return modifiers;
}

// Every combination of the lock bits, so a grab fires whatever locks are on.
QList<quint16> lockVariants(quint16 lockMask) {
    QList<quint16> variants;
    for (quint16 subset = lockMask;; subset = (subset - 1) & lockMask) {
        variants.append(subset);
        if (subset == 0)
            break;
    }
    return variants;
}

} // namespace

X11HotkeyGrabber::X11HotkeyGrabber(const KeyboardLayout& layout)
    : m_layout(layout) {
    if (const QtX11Connection x11 = QtX11Connection::current()) {
        m_connection = x11.connection;
        m_root = x11.root;
    }
}

X11HotkeyGrabber::~X11HotkeyGrabber() {
    for (const auto& [reference, grab] : m_grabs)
        ungrab(grab);
    if (m_connection)
        xcb_flush(m_connection);
    if (m_filterInstalled && qGuiApp)
        qGuiApp->removeNativeEventFilter(this);
}

HotkeyGrabber::Registration X11HotkeyGrabber::registerHotkey(const KeyCombo& combo,
                                                             quint32 hotkeyID) {
    if (!m_connection)
        return {noDisplay, std::nullopt};
    const auto keycode = m_layout.keycodeForVirtualKey(combo.keyCode);
    if (!keycode || *keycode > 255)
        return {keyNotOnKeyboard, std::nullopt};

    const ModifierBits bits = readModifierBits(m_connection);
    Grab grab;
    grab.keycode = *keycode;
    grab.modifiers = xModifiers(combo.modifierMask, bits);
    grab.lockMask = XCB_MOD_MASK_LOCK | bits.numLock;
    grab.hotkeyID = hotkeyID;
    for (const auto& [reference, held] : m_grabs) {
        // A second grab of ours would succeed silently and share the first.
        if (held.keycode == grab.keycode && held.modifiers == grab.modifiers)
            return {alreadyRegistered, std::nullopt};
    }

    // Events go to the root window even when one of Orv's own windows has the
    // keyboard (owner_events false), so the hot key works there too.
    QList<xcb_void_cookie_t> cookies;
    for (const quint16 locks : lockVariants(grab.lockMask)) {
        cookies.append(xcb_grab_key_checked(m_connection, false, m_root, grab.modifiers | locks,
                                            xcb_keycode_t(grab.keycode), XCB_GRAB_MODE_ASYNC,
                                            XCB_GRAB_MODE_ASYNC));
    }
    qint32 status = success;
    for (const xcb_void_cookie_t cookie : cookies) {
        const auto error = xcbRequestError(m_connection, cookie);
        if (error && status == success)
            status = error->error_code;
    }
    if (status != success) {
        // Releases only the variants this client got; the other client keeps its own.
        ungrab(grab);
        xcb_flush(m_connection);
        return {status, std::nullopt};
    }
    const quint64 reference = m_nextReference++;
    m_grabs.emplace(reference, grab);
    return {success, reference};
}

void X11HotkeyGrabber::unregisterHotkey(quint64 reference) {
    const auto it = m_grabs.find(reference);
    if (it == m_grabs.end())
        return;
    ungrab(it->second);
    xcb_flush(m_connection);
    m_grabs.erase(it);
}

qint32 X11HotkeyGrabber::installHandler(Handler handler) {
    if (!m_connection)
        return noDisplay;
    m_handler = std::move(handler);
    if (!m_filterInstalled) {
        qGuiApp->installNativeEventFilter(this);
        m_filterInstalled = true;
    }
    return success;
}

void X11HotkeyGrabber::ungrab(const Grab& grab) {
    for (const quint16 locks : lockVariants(grab.lockMask)) {
        xcb_ungrab_key(m_connection, xcb_keycode_t(grab.keycode), m_root, grab.modifiers | locks);
    }
}

bool X11HotkeyGrabber::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & ~0x80) != XCB_KEY_PRESS)
        return false;
    const auto* press = static_cast<const xcb_key_press_event_t*>(message);
    if (press->event != m_root)
        return false;
    // The low byte holds the keyboard modifiers; above it are pointer buttons
    // and the XKB group.
    const quint16 held = press->state & 0xFF;
    for (const auto& [reference, grab] : m_grabs) {
        if (grab.keycode == press->detail && (held & ~grab.lockMask) == grab.modifiers) {
            // Copied first: the handler may unregister this very hot key or
            // install another handler.
            const quint32 hotkeyID = grab.hotkeyID;
            const auto handler = m_handler;
            if (handler)
                handler(hotkeyID, press->time);
            return true;
        }
    }
    return false;
}

} // namespace Orv
