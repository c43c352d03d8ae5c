// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/HotkeyGrabber.h"

#include <QAbstractNativeEventFilter>

#include <map>

struct xcb_connection_t;

namespace Orv {

class KeyboardLayout;

/// System-wide hot keys on X11: a passive grab of the key on the root window,
/// over Qt's own X connection, once for each state of Caps Lock and Num Lock
/// so that the locks never stop a hot key. Presses are read in a native event
/// filter and matched with the lock bits masked off. Command grabs Control,
/// Control grabs Super, Option grabs Alt and Shift grabs Shift.
///
/// Main thread only; the handler runs on the main thread, inside Qt's event
/// processing. Without an X11 display every registration fails with
/// `noDisplay`. Releases what it still holds when destroyed.
class X11HotkeyGrabber final : public HotkeyGrabber, private QAbstractNativeEventFilter {
public:
    /// Grabs keys by their place in `layout`, which must outlive this object.
    explicit X11HotkeyGrabber(const KeyboardLayout& layout);
    ~X11HotkeyGrabber() override;
    X11HotkeyGrabber(const X11HotkeyGrabber&) = delete;
    X11HotkeyGrabber& operator=(const X11HotkeyGrabber&) = delete;

    Registration registerHotkey(const KeyCombo& combo, quint32 hotkeyID) override;
    void unregisterHotkey(quint64 reference) override;
    qint32 installHandler(Handler handler) override;

private:
    struct Grab {
        quint32 keycode = 0;
        quint16 modifiers = 0; // X modifier bits the combination needs
        quint16 lockMask = 0;  // Caps Lock and Num Lock bits when grabbed
        quint32 hotkeyID = 0;
    };

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;
    void ungrab(const Grab& grab);

    const KeyboardLayout& m_layout;
    xcb_connection_t* m_connection = nullptr;
    quint32 m_root = 0;
    std::map<quint64, Grab> m_grabs;
    quint64 m_nextReference = 1;
    Handler m_handler;
    bool m_filterInstalled = false;
};

} // namespace Orv
