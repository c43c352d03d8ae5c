// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Core/Keyboard/KeyCombo.h"
#include "Shell/Hotkeys/GlobalHotkey.h"

#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <variant>

namespace Orv {

/// The application's hot keys, one binding per owner ("orv.launcher.toggle",
/// "orv.focus.toggle", "orv.claude.open"). Binding an owner again replaces its
/// binding; a combination the desktop refuses leaves the owner's binding as it
/// was, so the launcher never loses its only way in.
///
/// While a `Suspension` lives, the bindings stay but none is held by the
/// desktop, so their presses reach the window with the keyboard (a hot-key
/// recorder); when the last one goes every binding is taken again.
///
/// Main thread only; actions run on the main thread. Releases every binding
/// when destroyed.
class HotkeyManager {
public:
    /// One owner's binding.
    struct Entry {
        KeyCombo combo;
        /// What a press runs.
        HotkeyEventHandler::Action onPress;
        /// The desktop's registration; null while suspended, or when taking
        /// the key again after a suspension was refused.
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

    /// Keeps every binding released while it lives; move-only. Outliving
    /// the manager is harmless.
    class Suspension {
    public:
        Suspension(Suspension&& other) noexcept;
        Suspension& operator=(Suspension&& other) noexcept;
        Suspension(const Suspension&) = delete;
        Suspension& operator=(const Suspension&) = delete;
        ~Suspension();

    private:
        friend class HotkeyManager;
        explicit Suspension(std::weak_ptr<HotkeyManager*> manager);
        void end();
        std::weak_ptr<HotkeyManager*> m_manager;
    };

    /// Told of an owner whose binding could not be taken again when a
    /// suspension ended; its combination stays bound but does nothing.
    using RegrabFailure = std::function<void(const QString& ownerID, const KeyCombo& combo,
                                             const HotkeyManagerError& error)>;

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

    /// Releases every binding until the returned suspension and every other
    /// one are gone. Bindings made meanwhile are checked with the desktop,
    /// then released too.
    [[nodiscard]] Suspension suspend();

    /// Whether a suspension lives.
    bool isSuspended() const { return m_suspensions > 0; }

    /// Called for each binding refused when a suspension ends.
    void setRegrabFailureHandler(RegrabFailure handler) { m_regrabFailure = std::move(handler); }

    /// The bindings by owner id.
    const std::map<QString, Entry>& bindings() const { return m_bindings; }

    /// `error` as text for the log, for example
    /// "registrationFailed(registerFailed(10))".
    static QString debugText(const HotkeyManagerError& error);

    /// Why binding `combo` failed, in words for the log: "another program
    /// holds Ctrl+Shift+Space", "Orv already uses Ctrl+Shift+Space for
    /// orv.launcher.toggle", "the keyboard has no key for …", "there is no
    /// X11 display to take … on", else the X server's refusal and its code.
    static QString reasonText(const HotkeyManagerError& error, const KeyCombo& combo);

private:
    void resume();

    HotkeyEventHandler& m_handler;
    std::map<QString, Entry> m_bindings;
    int m_suspensions = 0;
    RegrabFailure m_regrabFailure;
    // What suspensions hold, so one outliving the manager finds it gone.
    std::shared_ptr<HotkeyManager*> m_self = std::make_shared<HotkeyManager*>(this);
};

} // namespace Orv
