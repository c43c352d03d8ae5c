// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Core/Keyboard/KeyCombo.h"

#include <QtGlobal>

#include <functional>
#include <optional>

namespace Orv {

/// The desktop's system-wide hot keys: registers a key combination under an
/// id so that its presses are reported whichever window has the keyboard.
///
/// On X11 a registration is a passive key grab on the root window. Only the
/// four meaningful modifier bits of a combination count. Main thread only;
/// the handler is called on the main thread.
class HotkeyGrabber {
public:
    // Status codes. A refusal by the X server gives its error code; the
    // negative codes are refusals found before the server is asked.

    /// The registration or installation succeeded.
    static constexpr qint32 success = 0;
    /// The X server's BadAccess: another X client holds the combination.
    static constexpr qint32 badAccess = 10;
    /// There is no X11 display to register with (Wayland, offscreen).
    static constexpr qint32 noDisplay = -1;
    /// The current keyboard has no key for the combination's key code.
    static constexpr qint32 keyNotOnKeyboard = -2;
    /// This process already holds the same key with the same modifiers.
    static constexpr qint32 alreadyRegistered = -3;

    /// The outcome of `registerHotkey`: `success` with a reference, or the
    /// status of the refusal without one.
    struct Registration {
        qint32 status = success;
        std::optional<quint64> reference;
    };

    virtual ~HotkeyGrabber() = default;

    /// Registers `combo`; its presses are reported to the handler with
    /// `hotkeyID`. Nothing stays registered when the status is not `success`.
    virtual Registration registerHotkey(const KeyCombo& combo, quint32 hotkeyID) = 0;

    /// Releases the registration `reference` came from; unknown references
    /// are ignored.
    virtual void unregisterHotkey(quint64 reference) = 0;

    /// What a press reports: the registration's id and the X server time of
    /// the key press (0 when unknown). A window shown for the press needs the
    /// time, or the window manager may refuse it the keyboard.
    using Handler = std::function<void(quint32 hotkeyID, quint32 eventTime)>;

    /// Installs `handler`, called each time a registered combination is
    /// pressed. Returns `success` or the status of the failure. Installing
    /// again replaces the handler.
    virtual qint32 installHandler(Handler handler) = 0;
};

} // namespace Orv
