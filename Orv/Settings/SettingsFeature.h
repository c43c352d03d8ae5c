// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Agents/Setup/AgentToolLocation.h"
#include "Core/Launcher/FeatureHandle.h"
#include "Core/Launcher/LauncherMode.h"
#include "Core/Launcher/PanelHandle.h"

#include <QString>

#include <functional>
#include <memory>

class QQmlEngine;

namespace Orv {

class ApplicationLauncher;
class ClaudeLoginService;
class Clipboard;
class Clock;
class CommandAliasStore;
class CommandRegistry;
class ContributionRegistry;
class CredentialProbe;
class HotkeyManager;
class HotkeySuspender;
class KeyComboTranslator;
class KeyboardLayout;
class LoginItemService;
class OnboardingPresenter;
class OnboardingWindowController;
class PermissionService;
class Screens;
struct SettingsCallbacks;
class SettingsStore;
class UserEventTime;
class WindowFrameStore;
class WindowSystem;

/// The Settings mode and the first-run onboarding as installed: owns the
/// onboarding window's presenter and what both read and change besides the
/// delegate's stores (the `claude` login, the naming of key combinations,
/// the hot keys' suspension while one is recorded). Main thread only.
class SettingsFeature final : public FeatureHandle {
public:
    /// What the settings and the onboarding are made over; every reference
    /// must outlive the feature and the registries it is installed into.
    struct Services {
        SettingsStore& settings;
        PermissionService& permissions;
        CommandAliasStore& aliases;
        /// The hot keys, released while a combination is recorded.
        HotkeyManager& hotkeys;
        /// Names the keys of combinations.
        const KeyboardLayout& keyboardLayout;
        /// Tells whether the `claude` tool is logged in.
        std::unique_ptr<CredentialProbe> credentialProbe;
        /// Where the `claude` tool is looked for.
        AgentToolLocation claudeLocation;
        LoginItemService& loginItem;
        /// This build's version line.
        QString versionLine;
        /// The panes' hooks: the onboarding's "Re-run" is added here, then
        /// the panes and the onboarding window take them.
        SettingsCallbacks& callbacks;
        /// The onboarding window's desktop, services and engine set-up.
        Screens& screens;
        WindowSystem& windows;
        WindowFrameStore& frames;
        Clock& clock;
        std::function<void(QQmlEngine& engine)> prepareViewEngine;
        Clipboard& clipboard;
        ApplicationLauncher& launcher;
        const UserEventTime& eventTime;
        /// The launcher panel, shown fresh once the onboarding is finished.
        PanelHandle panel;
    };

    /// Makes the onboarding's presenter, adds its re-run to the hooks, then
    /// installs the Settings mode (`installSettings`) with them and the
    /// panes' services.
    static std::unique_ptr<SettingsFeature> install(ContributionRegistry& contributions,
                                                    CommandRegistry& commands, Services services);
    ~SettingsFeature() override;

    /// A first run shows the onboarding window.
    void start() override;

    /// The Settings mode the main menu's "Settings…" opens.
    const LauncherMode& mode() const { return m_mode; }
    /// Shows the onboarding window, raised and with the keyboard: the one
    /// kept from earlier in the run (on the step it was left), or a new one
    /// at its welcome step. Finishing it hides it, drops it and shows the
    /// launcher panel fresh.
    void showOnboarding();
    /// The onboarding window's controller; null while none is shown or kept.
    OnboardingWindowController* onboardingController() const;

private:
    explicit SettingsFeature(Services& services);

    const SettingsStore& m_settings;
    const UserEventTime& m_eventTime;
    std::unique_ptr<HotkeySuspender> m_hotkeySuspender;
    std::unique_ptr<KeyComboTranslator> m_keyCombos;
    std::unique_ptr<ClaudeLoginService> m_claudeLogin;
    LauncherMode m_mode;
    // Last, so it goes first: its window works with the objects above.
    std::unique_ptr<OnboardingPresenter> m_onboarding;
};

} // namespace Orv
