// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/KeyboardLayout.h"

#include <QAbstractNativeEventFilter>

#include <memory>

struct xcb_connection_t;
struct xkb_context;
struct xkb_keymap;

namespace Orv {

/// The keyboard of the X11 session, read with xkbcommon-x11 over Qt's own X
/// connection. The keymap is read on first use and again after the server
/// reports a new keyboard or mapping; the current layout (group) is asked for
/// at each `character` call. Without an X11 display every answer is none.
/// Main thread only; create it after the QGuiApplication.
class X11KeyboardLayout final : public KeyboardLayout, private QAbstractNativeEventFilter {
public:
    /// Reads the keyboard over Qt's X connection, if the application has one.
    X11KeyboardLayout();
    ~X11KeyboardLayout() override;
    X11KeyboardLayout(const X11KeyboardLayout&) = delete;
    X11KeyboardLayout& operator=(const X11KeyboardLayout&) = delete;

    std::optional<quint32> keycode(QByteArrayView xkbKeyName) const override;
    std::optional<QByteArray> keyName(quint32 keycode) const override;
    std::optional<QString> character(QByteArrayView xkbKeyName) const override;

private:
    struct KeymapDeleter {
        void operator()(xkb_keymap* keymap) const;
    };
    struct ContextDeleter {
        void operator()(xkb_context* context) const;
    };

    // The current keymap, read again when dropped; null without X11.
    xkb_keymap* keymap() const;
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

    xcb_connection_t* m_connection = nullptr;
    qint32 m_deviceID = -1;
    quint8 m_xkbEventBase = 0;
    std::unique_ptr<xkb_context, ContextDeleter> m_context;
    mutable std::unique_ptr<xkb_keymap, KeymapDeleter> m_keymap;
};

} // namespace Orv
