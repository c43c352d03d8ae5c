// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// For x11 tests only (they link the xcb libraries of OrvPlatformLinux).

#include "Core/Keyboard/KeyCombo.h"
#include "Platform/KeyboardLayout.h"
#include "Platform/linux/XcbReply.h"

#include <QByteArray>
#include <QList>
#include <QPoint>
#include <QRect>

#include <cstdlib>
#include <utility>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

namespace Orv::Testing {

/// Another X client beside the one under test: types and clicks through
/// XTest, holds key grabs of its own, and owns an ordinary window that the
/// user could have been working in.
class X11TestClient {
public:
    explicit X11TestClient(const KeyboardLayout& layout)
        : m_layout(layout)
        , m_connection(xcb_connect(nullptr, nullptr)) {
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
    }
    ~X11TestClient() {
        if (m_window)
            xcb_destroy_window(m_connection, m_window);
        xcb_disconnect(m_connection);
    }
    X11TestClient(const X11TestClient&) = delete;
    X11TestClient& operator=(const X11TestClient&) = delete;

    /// Holds the modifiers of `combo` down while its key goes down and up.
    void press(const KeyCombo& combo) {
        QList<quint8> modifiers;
        const std::pair<quint64, const char*> keys[] = {{KeyCombo::Command, "LCTL"},
                                                        {KeyCombo::Control, "LWIN"},
                                                        {KeyCombo::Option, "LALT"},
                                                        {KeyCombo::Shift, "LFSH"}};
        for (const auto& [bit, name] : keys) {
            if (combo.modifierMask & bit)
                modifiers.append(keycode(name));
        }
        for (const quint8 key : modifiers)
            fake(XCB_KEY_PRESS, key);
        const quint8 key = quint8(*m_layout.keycodeForVirtualKey(combo.keyCode));
        fake(XCB_KEY_PRESS, key);
        fake(XCB_KEY_RELEASE, key);
        for (auto it = modifiers.crbegin(); it != modifiers.crend(); ++it)
            fake(XCB_KEY_RELEASE, *it);
        sync();
    }

    /// Types the key named `xkbName` ("AC01" …) without modifiers.
    void type(const char* xkbName) {
        fake(XCB_KEY_PRESS, keycode(xkbName));
        fake(XCB_KEY_RELEASE, keycode(xkbName));
        sync();
    }

    /// Presses and releases a lock key, toggling its lock.
    void toggle(const char* lockKey) { type(lockKey); }

    /// Presses (`down`) or releases the key named `xkbName`.
    void key(const char* xkbName, bool down) {
        fake(down ? XCB_KEY_PRESS : XCB_KEY_RELEASE, keycode(xkbName));
        sync();
    }

    /// Moves the pointer to `point` on the root window.
    void movePointer(QPoint point) {
        xcb_test_fake_input(m_connection, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, m_root,
                            qint16(point.x()), qint16(point.y()), 0);
        sync();
    }

    /// Presses (`down`) or releases the left button where the pointer is.
    void button(bool down) {
        xcb_test_fake_input(m_connection, down ? XCB_BUTTON_PRESS : XCB_BUTTON_RELEASE, 1,
                            XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        sync();
    }

    /// Clicks the left button at `point`.
    void click(QPoint point) {
        movePointer(point);
        button(true);
        button(false);
    }

    /// The pixels the server shows in `rect` of the screen, in its own
    /// format; empty when it cannot tell. For waiting until a region is
    /// drawn anew.
    QByteArray pixels(const QRect& rect) {
        const auto reply = xcbReplyOrNone(
            m_connection,
            xcb_get_image(m_connection, XCB_IMAGE_FORMAT_Z_PIXMAP, m_root, qint16(rect.x()),
                          qint16(rect.y()), quint16(rect.width()), quint16(rect.height()), ~0u),
            &xcb_get_image_reply);
        if (!reply)
            return {};
        return QByteArray(reinterpret_cast<const char*>(xcb_get_image_data(reply.get())),
                          xcb_get_image_data_length(reply.get()));
    }

    /// The modifier and lock bits in force now.
    quint16 modifierState() {
        const auto reply = xcbReplyOrNone(m_connection, xcb_query_pointer(m_connection, m_root),
                                          &xcb_query_pointer_reply);
        return reply ? reply->mask & 0xFF : 0;
    }

    /// Grabs `key` with exactly `modifiers`, as a desktop shortcut daemon would.
    bool grab(const char* key, quint16 modifiers) {
        return check(xcb_grab_key_checked(m_connection, false, m_root, modifiers, keycode(key),
                                          XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
    }
    void ungrab(const char* key, quint16 modifiers) {
        xcb_ungrab_key(m_connection, keycode(key), m_root, modifiers);
        sync();
    }

    /// Opens an ordinary window at `rect` that counts the button presses it
    /// receives; the window manager decorates and places it.
    void openWindow(const QRect& rect) {
        m_window = xcb_generate_id(m_connection);
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
        const quint32 values[] = {screen->white_pixel,
                                  XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_STRUCTURE_NOTIFY};
        xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, m_window, m_root, qint16(rect.x()),
                          qint16(rect.y()), quint16(rect.width()), quint16(rect.height()), 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual,
                          XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK, values);
        // WM_NORMAL_HINTS with the position and size the user chose, so the
        // window manager puts it there instead of placing it.
        quint32 hints[18] = {};
        hints[0] = 1 | 2; // USPosition | USSize
        hints[1] = quint32(rect.x());
        hints[2] = quint32(rect.y());
        hints[3] = quint32(rect.width());
        hints[4] = quint32(rect.height());
        xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, m_window, XCB_ATOM_WM_NORMAL_HINTS,
                            XCB_ATOM_WM_SIZE_HINTS, 32, 18, hints);
        xcb_map_window(m_connection, m_window);
        xcb_flush(m_connection);
        // The window manager maps it once it has framed it: only then can it be clicked.
        while (!m_mapped) {
            xcb_generic_event_t* event = xcb_wait_for_event(m_connection);
            if (!event)
                break;
            takeEvent(event);
        }
    }

    /// The window `openWindow` made.
    xcb_window_t window() const { return m_window; }

    /// Makes a window inside the one `openWindow` made, filling it, as
    /// toolkits make for a text field; mapped.
    xcb_window_t openChildWindow() {
        const xcb_window_t child = xcb_generate_id(m_connection);
        xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, child, m_window, 0, 0, 10, 10, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
        xcb_map_window(m_connection, child);
        sync();
        return child;
    }

    /// Puts the keyboard on `window` directly, without asking the window
    /// manager.
    void setInputFocus(xcb_window_t window) {
        xcb_set_input_focus(m_connection, XCB_INPUT_FOCUS_POINTER_ROOT, window, XCB_CURRENT_TIME);
        sync();
    }

    /// Sets the root's `_NET_ACTIVE_WINDOW` to `window` behind the window
    /// manager's back, as it stands while the manager lags behind a focus
    /// change; the manager sets it anew on the next change it handles.
    void nameActiveWindow(xcb_window_t window) {
        const char name[] = "_NET_ACTIVE_WINDOW";
        const auto atom = xcbReplyOrNone(
            m_connection, xcb_intern_atom(m_connection, false, sizeof name - 1, name),
            &xcb_intern_atom_reply);
        if (!atom)
            return;
        xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, m_root, atom->atom,
                            XCB_ATOM_WINDOW, 32, 1, &window);
        sync();
    }

    /// The window that has the keyboard now.
    xcb_window_t inputFocus() {
        const auto reply = xcbReplyOrNone(m_connection, xcb_get_input_focus(m_connection),
                                          &xcb_get_input_focus_reply);
        return reply ? reply->focus : XCB_NONE;
    }

    /// The deepest window that takes the pointer at `point` on the root, as
    /// the server sees it now (shapes included), or none.
    xcb_window_t windowAt(QPoint point) {
        xcb_window_t window = m_root;
        qint16 x = qint16(point.x());
        qint16 y = qint16(point.y());
        for (;;) {
            const auto reply = xcbReplyOrNone(
                m_connection, xcb_translate_coordinates(m_connection, window, window, x, y),
                &xcb_translate_coordinates_reply);
            if (!reply || reply->child == XCB_NONE)
                return window == m_root ? XCB_NONE : window;
            const auto inChild = xcbReplyOrNone(
                m_connection, xcb_translate_coordinates(m_connection, window, reply->child, x, y),
                &xcb_translate_coordinates_reply);
            if (!inChild)
                return XCB_NONE;
            window = reply->child;
            x = inChild->dst_x;
            y = inChild->dst_y;
        }
    }

    /// The button presses the window has received so far.
    int buttonPresses() {
        while (xcb_generic_event_t* event = xcb_poll_for_event(m_connection))
            takeEvent(event);
        return m_buttonPresses;
    }

    /// Waits until the server has done all this client asked: requests of
    /// two connections have no order between them.
    void sync() {
        xcbReplyOrNone(m_connection, xcb_get_input_focus(m_connection), &xcb_get_input_focus_reply);
    }

private:
    quint8 keycode(const char* name) const { return quint8(*m_layout.keycode(name)); }
    void fake(quint8 type, quint8 key) {
        xcb_test_fake_input(m_connection, type, key, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    }
    bool check(xcb_void_cookie_t cookie) { return !xcbRequestError(m_connection, cookie); }
    void takeEvent(xcb_generic_event_t* event) {
        const quint8 type = event->response_type & ~0x80;
        if (type == XCB_BUTTON_PRESS)
            ++m_buttonPresses;
        else if (type == XCB_MAP_NOTIFY)
            m_mapped = true;
        std::free(event);
    }

    const KeyboardLayout& m_layout;
    xcb_connection_t* m_connection;
    xcb_window_t m_root = 0;
    xcb_window_t m_window = 0;
    int m_buttonPresses = 0;
    bool m_mapped = false;
};

} // namespace Orv::Testing
