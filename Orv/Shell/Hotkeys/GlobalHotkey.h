// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Core/Keyboard/KeyCombo.h"
#include "Shell/Hotkeys/HotkeyEventHandler.h"

#include <QString>

#include <functional>
#include <optional>

namespace Orv {

/// One registration of a system-wide hot key: a combination and the action a
/// press of it runs. Created unregistered; `registerHotkey` registers it with
/// the desktop through the application's hot-key event handler, and
/// destruction releases the registration and forgets the action.
///
/// Main thread only; the action runs on the main thread.
class GlobalHotkey {
public:
    /// Why a registration failed; carries no message text of its own.
    struct HotkeyError {
        enum class Kind {
            /// The desktop refused the combination (another program holds it,
            /// or the keyboard has no such key); `status` is its status.
            registerFailed,
            /// Installing the application's hot-key handler failed.
            handlerFailed,
        };
        Kind kind = Kind::registerFailed;
        qint32 status = 0;

        /// The value as text for the log, for example "registerFailed(10)".
        QString debugText() const;

        friend bool operator==(const HotkeyError&, const HotkeyError&) = default;
    };

    /// A hot key for `combo` that runs `onPress`; registers nothing yet.
    /// `handler` must outlive this object.
    GlobalHotkey(HotkeyEventHandler& handler, const KeyCombo& combo,
                 HotkeyEventHandler::Action onPress);
    ~GlobalHotkey();
    GlobalHotkey(const GlobalHotkey&) = delete;
    GlobalHotkey& operator=(const GlobalHotkey&) = delete;

    /// Registers the combination under a new id. On `registerFailed` nothing
    /// stays registered; on `handlerFailed` the registration stays until this
    /// object is destroyed. Call at most once.
    [[nodiscard]] std::optional<HotkeyError> registerHotkey();

    /// The key and modifiers.
    const KeyCombo& combo() const { return m_combo; }

    /// The id of this registration; 0 until `registerHotkey`.
    quint32 hotkeyID() const { return m_hotkeyID; }

    /// Whether the desktop holds the combination for this object.
    bool isRegistered() const { return m_hotkeyRef.has_value(); }

private:
    HotkeyEventHandler& m_handler;
    KeyCombo m_combo;
    HotkeyEventHandler::Action m_onPress;
    std::optional<quint64> m_hotkeyRef;
    quint32 m_hotkeyID = 0;
};

} // namespace Orv
