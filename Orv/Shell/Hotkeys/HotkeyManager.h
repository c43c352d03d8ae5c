// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Core/Keyboard/KeyCombo.h"
#include "Shell/Hotkeys/GlobalHotkey.h"

#include <QString>

#include <map>
#include <memory>
#include <variant>

namespace Orv {

/// The application's hot keys, one binding per owner ("orv.launcher.toggle",
/// "orv.focus.toggle", "orv.claude.open"). Binding an owner again replaces its
/// binding; a combination the desktop refuses leaves the owner's binding as it
/// was, so the launcher never loses its only way in.
///
/// Main thread only; actions run on the main thread. Releases every binding
/// when destroyed.
class HotkeyManager {
public:
    /// One owner's binding.
    struct Entry {
        KeyCombo combo;
        std::unique_ptr<GlobalHotkey> hotkey;
    };

    /// Another owner holds an equal combination. `combo` is the requested one.
    struct AlreadyBound {
        KeyCombo combo;
        QString ownerID;
        friend bool operator==(const AlreadyBound&, const AlreadyBound&) = default;
    };
    /// The desktop refused the combination, or the handler failed.
    struct RegistrationFailed {
        GlobalHotkey::HotkeyError error;
        friend bool operator==(const RegistrationFailed&, const RegistrationFailed&) = default;
    };
    /// Why a binding failed; carries no message text of its own.
    using HotkeyManagerError = std::variant<AlreadyBound, RegistrationFailed>;

    /// `handler` must outlive this object.
    explicit HotkeyManager(HotkeyEventHandler& handler);
    ~HotkeyManager();
    HotkeyManager(const HotkeyManager&) = delete;
    HotkeyManager& operator=(const HotkeyManager&) = delete;

    /// Binds `combo` for `ownerID` to `onPress`, replacing that owner's
    /// binding. The new combination is registered before the old one is
    /// released; on failure the owner keeps its old binding (unless it asked
    /// for the same key, which is released first).
    [[nodiscard]] std::optional<HotkeyManagerError>
    registerHotkey(const QString& ownerID, const KeyCombo& combo,
                   HotkeyEventHandler::Action onPress);

    /// Removes the binding of `ownerID`, if any.
    void unregister(const QString& ownerID);

    /// Removes every binding (at quit).
    void unregisterAll();

    /// The bindings by owner id.
    const std::map<QString, Entry>& bindings() const { return m_bindings; }

    /// `error` as text for the log, for example
    /// "registrationFailed(registerFailed(10))".
    static QString debugText(const HotkeyManagerError& error);

private:
    HotkeyEventHandler& m_handler;
    std::map<QString, Entry> m_bindings;
};

} // namespace Orv
