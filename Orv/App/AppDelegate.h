// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "AgentMode/Views/AgentModeFeature.h"
#include "App/AppPlatform.h"
#include "App/LauncherPanelFactory.h"
#include "Clipboard/ClipboardHistory.h"
#include "Core/Launcher/FeatureHandle.h"
#include "Core/Launcher/PanelHandle.h"
#include "Settings/SettingsServices.h"
#include "Shell/Hotkeys/HotkeyEventHandler.h"
#include "Windows/FocusMode/FocusModeFeature.h"

#include <QLatin1String>
#include <QObject>
#include <QStringList>
#include <QVariantMap>

#include <memory>
#include <vector>

namespace Orv {

class CommandAliasStore;
class CommandRegistry;
class ContributionRegistry;
class HotkeyManager;
class LaunchHotkeys;
class MainMenuShortcuts;
class PanelController;
class PermissionService;
class SettingsStore;
class UpdateManager;
class UsageRecorder;
class ViewAppearance;
class WindowFrameStore;

/// The spine of the running program: keeps the platform, the settings, the
/// registries, the panel and the handles (`FeatureHandle`) the features'
/// install calls answer (`installFeatures`), and calls the handles' hooks;
/// binds the global hot keys, answers the main menu's shortcuts, and
/// releases the hot keys and flushes the stores when the program ends. It
/// searches, ranks and draws nothing itself. One instance for the whole
/// run. Main thread only.
class AppDelegate final : public QObject {
    Q_OBJECT
public:
    /// The line a recording harness waits for on standard output.
    static constexpr QLatin1String recordingReadyLine{"=== ORV RECORDING READY ==="};
    /// Logged once the hot keys of the launch are registered (or refused).
    static constexpr QLatin1String hotkeysReadyLine{"orv: listening for hot keys"};

    /// Owner ids of the global hot keys; features answer the last two.
    static constexpr QLatin1String launcherHotkeyOwner{"orv.launcher.toggle"};
    static constexpr QLatin1String focusHotkeyOwner = FocusModeFeature::hotkeyOwner;
    static constexpr QLatin1String claudeHotkeyOwner = AgentModeFeature::claudeHotkeyOwner;

    /// Reads the settings, makes the hot-key manager and opens the clipboard
    /// history, over `platform`, which must outlive the delegate; the UI-test
    /// options come from `launchArguments`. `makePanel` makes the panel's
    /// window; none: the real one (`LauncherPanelFactory`).
    AppDelegate(AppPlatform platform, QStringList launchArguments,
                LauncherPanelFactory::Maker makePanel = {}, QObject* parent = nullptr);
    ~AppDelegate() override;

    /// The launch's first step, the least that makes Orv answer its hot keys:
    /// resets the settings for a UI test when asked, installs the main menu's
    /// shortcuts, starts recording the clipboard, binds the hot keys and logs
    /// `hotkeysReadyLine`. The rest waits for `applicationDidFinishLaunching`
    /// (the event loop's first turn, or a hot key pressed before). Runs once.
    void applicationWillFinishLaunching();
    /// The launch: runs the first step if not yet, installs every feature,
    /// makes the panel, starts the features, then shows what the launch
    /// calls for. Runs once.
    void applicationDidFinishLaunching();
    /// The program ends: releases every global hot key, ends the features,
    /// then waits until every queued store write is on disk. Safe to repeat.
    void applicationWillTerminate();
    /// Orv became active: probes the permissions again, then tells the features.
    void applicationDidBecomeActive();
    /// The desktop reported `state`: becoming active runs
    /// `applicationDidBecomeActive` a turn later, once a panel shown is up.
    void noteApplicationState(Qt::ApplicationState state);
    /// The main menu's "Settings…" (Ctrl+,): the panel in the Settings mode.
    void showSettings();

    /// The hooks the settings panes call, each handed out by its owner (the
    /// hot keys' rebinding, the onboarding, the panel's position, snippet
    /// expansion's switch); each does nothing once its owner is gone.
    const SettingsCallbacks& settingsCallbacks() const { return m_settingsCallbacks; }
    /// The panel as features reach it; taken before the launch, it reaches
    /// the panel the launch makes.
    const PanelHandle& panel() const { return m_panel; }
    SettingsStore& settingsStore() const { return *m_settings; }
    PermissionService& permissions() const { return *m_permissions; }
    HotkeyManager& hotkeyManager() const { return *m_hotkeys; }
    /// The clipboard history, recorded from the launch's first step.
    ClipboardStore& clipboardStore() const { return m_clipboardHistory->store(); }
    /// The registries, and the panel with its search model; null before the
    /// launch.
    ContributionRegistry* contributions() const { return m_contributions.get(); }
    CommandRegistry* commands() const { return m_commands.get(); }
    PanelController* panelController() const { return m_panelController.get(); }

    /// The installed feature whose handle is a `Handle`; null before the launch.
    template <class Handle>
    Handle* feature() const {
        for (const std::unique_ptr<FeatureHandle>& handle : m_features)
            if (auto* found = dynamic_cast<Handle*>(handle.get()))
                return found;
        return nullptr;
    }

private:
    // The launch, finished now if not yet: the hot keys need what it makes.
    void finishLaunching();
    // What the panel's root view takes for the conversation tab bar: the
    // agent provider and the bar's QML.
    QVariantMap conversationTabBarProperties() const;
    HotkeyEventHandler::Action hotkeyAction(QLatin1String owner);

    AppPlatform m_platform;
    QStringList m_launchArguments;
    LauncherPanelFactory::Maker m_makePanel;
    std::unique_ptr<SettingsStore> m_settings;
    std::unique_ptr<ViewAppearance> m_appearance;
    std::unique_ptr<PermissionService> m_permissions;
    HotkeyEventHandler m_hotkeyHandler;
    std::unique_ptr<HotkeyManager> m_hotkeys;
    std::unique_ptr<LaunchHotkeys> m_launchHotkeys;
    SettingsCallbacks m_settingsCallbacks;
    std::unique_ptr<ClipboardHistory> m_clipboardHistory;
    std::unique_ptr<CommandAliasStore> m_aliases;
    std::unique_ptr<UsageRecorder> m_usage;
    std::unique_ptr<WindowFrameStore> m_windowFrames;
    // In install order; they go after the registries, last installed first.
    std::vector<std::unique_ptr<FeatureHandle>> m_features;
    std::unique_ptr<ContributionRegistry> m_contributions;
    std::unique_ptr<CommandRegistry> m_commands;
    std::unique_ptr<UpdateManager> m_updateManager;
    // Made with the delegate, so features installed before the panel reach it.
    PanelHandle m_panel;
    std::unique_ptr<PanelController> m_panelController;
    std::unique_ptr<MainMenuShortcuts> m_mainMenu;
    Qt::ApplicationState m_applicationState = Qt::ApplicationInactive;
    bool m_listening = false;
    bool m_launched = false;
};

} // namespace Orv
