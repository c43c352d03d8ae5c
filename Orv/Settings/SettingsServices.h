// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Core/Keyboard/KeyCombo.h"
#include "Shell/Hotkeys/HotkeyManager.h"

#include <QString>

#include <functional>
#include <optional>

namespace Orv {

class CommandAliasStore;
class CommandRegistry;
class HotkeySuspender;
class KeyComboTranslator;
class LoginItemService;
class PermissionService;
class SettingsStore;

/// The application's hooks the settings panes call, each handed out by the
/// object of the feature that answers it (the launch's hot keys, the
/// onboarding, the panel), so that it does nothing (and
/// a combination change reports no error) once that object is gone. Called
/// on the main thread.
struct SettingsCallbacks {
    /// Binds a new combination to a global hot key; the hot-key manager's
    /// refusal comes back unchanged.
    using ComboChange =
        std::function<std::optional<HotkeyManager::HotkeyManagerError>(const KeyCombo& combo)>;

    /// The launcher hot key ("orv.launcher.toggle").
    ComboChange onLauncherComboChange;
    /// The focus hot key ("orv.focus.toggle").
    ComboChange onFocusComboChange;
    /// The `claude` hot key ("orv.claude.open").
    ComboChange onClaudeComboChange;
    /// Shows the onboarding window again; its completion flag stays.
    std::function<void()> onReRunOnboarding;
    /// Forgets the launcher panel's remembered positions and moves it home.
    std::function<void()> onResetLauncherPosition;
};

/// What the settings feature is installed with: the shared stores and
/// services its panes change, and the application's hooks. Every reference
/// must outlive the registries the feature is installed into.
struct SettingsServices {
    SettingsStore& settings;
    PermissionService& permissions;
    CommandAliasStore& aliases;
    CommandRegistry& commands;
    /// Names the keys of combinations and reads recorded key presses.
    KeyComboTranslator& keyCombos;
    SettingsCallbacks callbacks;
    /// Releases the application's hot keys while a combination is recorded;
    /// none: they stay held.
    HotkeySuspender* hotkeySuspender = nullptr;
    /// Whether Orv starts at sign-in; none: the switch stays off.
    LoginItemService* loginItem = nullptr;
    /// This build's version line ("0.1.0 (212)" …).
    QString versionLine = {};
};

} // namespace Orv
