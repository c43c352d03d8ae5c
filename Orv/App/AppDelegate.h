// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Agents/AgentServices.h"
#include "App/AppPlatform.h"
#include "App/LauncherPanelFactory.h"
#include "App/PanelHandle.h"
#include "Core/Keyboard/KeyCombo.h"
#include "Core/Launcher/LauncherMode.h"
#include "Platform/PasteServices.h"
#include "Settings/SettingsServices.h"
#include "Shell/Hotkeys/HotkeyEventHandler.h"
#include "Shell/Hotkeys/HotkeyManager.h"

#include <QLatin1String>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>

class QQmlEngine;

namespace Orv {

class AgentProvider;
class AppCacheService;
class CalendarProvider;
class ChatViewerController;
class ReminderStore;
class ClaudeLoginService;
class ClipboardMonitor;
class ClipboardStore;
class CommandAliasStore;
class CommandRegistry;
class ContributionRegistry;
class FocusController;
class FocusProvider;
class FocusPanels;
class HotkeySuspender;
class KeyComboTranslator;
class LaunchHotkeys;
class MainMenuShortcuts;
class OnboardingPresenter;
struct OnboardingServices;
class OnboardingWindowController;
class PanelController;
class PermissionService;
class PlaceholderExpander;
class ProcessReaper;
class QuicklinkStore;
class SettingsStore;
class KeyTap;
class SnippetExpander;
class SnippetStore;
class UpdateManager;
class UsageRecorder;
class ViewAppearance;
class WindowFrameStore;

/// The spine of the running program: owns every long-lived object, creates
/// and wires them in a fixed order when the launch finishes, binds the global
/// hot keys, answers the main menu's shortcuts, gathers the settings' hooks
/// from the features that answer them, and releases the hot keys and flushes
/// the stores when the program ends.
///
/// Every feature plugs in through its install function, called by
/// `applicationDidFinishLaunching` with what it needs; the delegate searches,
/// ranks and draws nothing itself. One instance for the whole run. Main
/// thread only.
class AppDelegate final : public QObject {
    Q_OBJECT
public:
    /// The line a recording harness waits for on standard output.
    static constexpr QLatin1String recordingReadyLine{"=== ORV RECORDING READY ==="};
    /// Logged once the hot keys of the launch are registered (or refused).
    static constexpr QLatin1String hotkeysReadyLine{"orv: listening for hot keys"};

    /// Owner ids of the three global hot keys.
    static constexpr QLatin1String launcherHotkeyOwner{"orv.launcher.toggle"};
    static constexpr QLatin1String focusHotkeyOwner{"orv.focus.toggle"};
    static constexpr QLatin1String claudeHotkeyOwner{"orv.claude.open"};

    /// The initialiser: reads the settings, probes the permissions, makes the
    /// hot-key manager, looks for the `claude` tool and its login and opens
    /// the clipboard history (its file is read in the background), over
    /// `platform`, which must outlive the delegate. `launchArguments` are the
    /// process's arguments (the UI-test options are read from them).
    /// `makePanel` makes the launcher panel's window; none: the real one, of
    /// a `LauncherPanelFactory` over the platform (tests hand a fake).
    AppDelegate(AppPlatform platform, QStringList launchArguments,
                LauncherPanelFactory::Maker makePanel = {}, QObject* parent = nullptr);
    ~AppDelegate() override;

    /// The launch's first step, the least that makes Orv answer its hot keys:
    /// resets the settings for a UI test when asked, installs the main menu's
    /// shortcuts, starts recording the clipboard, binds the hot keys and logs
    /// `hotkeysReadyLine`. The rest waits for `applicationDidFinishLaunching`,
    /// which the program runs on the event loop's first turn; a hot key
    /// pressed before that finishes the launch first. Runs once; later calls
    /// do nothing.
    void applicationWillFinishLaunching();

    /// The launch: runs `applicationWillFinishLaunching` when that has not
    /// run, starts the application index, installs every feature, makes the
    /// panel, then shows what the launch calls for. Runs once; later calls do
    /// nothing.
    void applicationDidFinishLaunching();

    /// The program ends: releases every global hot key, then waits until
    /// every store write already queued is on disk. Safe to call again.
    void applicationWillTerminate();

    /// Orv became the active application: probes the permissions again.
    void applicationDidBecomeActive();

    /// The desktop reported `state` for the application. A change from not
    /// active to active probes the permissions again on a later turn, so the
    /// panel a hot key just showed comes up first.
    void noteApplicationState(Qt::ApplicationState state);

    /// The main menu's "Settings…" (Ctrl+,): shows the panel in the Settings
    /// mode, when both exist.
    void showSettings();

    /// The launcher hot key's action: toggles the panel for the press at
    /// `eventTime`.
    void toggleLauncher(quint32 eventTime);
    /// The focus hot key's action: turns focus mode off when it is on, else
    /// enters it for the frontmost application, or, with none to focus,
    /// shows the panel in the Focus mode for the press at `eventTime`.
    void toggleFocusFromHotkey(quint32 eventTime);
    /// The Claude hot key's action: shows the panel in the mode of Orv's own
    /// agent, "orv-claude", else in the Agents mode (`claudeLauncherMode`).
    void openClaudeMode(quint32 eventTime);

    /// The hooks the settings panes call, each handed out by its feature's
    /// own object: the hot keys' rebinding (`LaunchHotkeys`), the onboarding
    /// window, the panel's position and snippet expansion's switch. Each
    /// does nothing (a combination change reports no error) once the
    /// delegate is gone.
    const SettingsCallbacks& settingsCallbacks() const { return m_settingsCallbacks; }

    /// The panel-hide closure of the paste commands: hides the launcher panel
    /// and resets its search. Resolves the panel when called (`PanelHandle`):
    /// one made before the launch hides the panel the launch makes; it does
    /// nothing while there is none, or once it is gone.
    std::function<void()> hideLauncherPanel() const;

    /// What the commands that paste into the focused application work with:
    /// the clipboard, the paste keystroke, the clock, `hideLauncherPanel` and
    /// whether the panel's window has handed the keyboard back, resolved
    /// through the panel handle as that closure is.
    PasteServices pasteServices() const;

    /// Shows the first-run onboarding window, raised and with the keyboard:
    /// the one kept from earlier in the run (on the step it was left), or a
    /// new one at its welcome step. Finishing it hides it, drops it and shows
    /// the launcher panel fresh.
    void showOnboardingWindow();

    /// The recording-mode presentation, run on a later turn than the launch:
    /// shows the view `arguments` ask for ("--uitest-open-claude" the Claude
    /// hot key's mode, else "--uitest-open-agents" the Agents mode, else the
    /// fresh launcher) and then writes the ready line to standard output.
    /// Without a panel it logs "orv: recording target unavailable" and writes
    /// no ready line, so a harness never records a screen without it. Does
    /// nothing once `delegate` is gone.
    static void presentForRecording(QPointer<AppDelegate> delegate, const QStringList& arguments);

    /// The settings store.
    SettingsStore& settingsStore() const { return *m_settings; }
    /// The permission service.
    PermissionService& permissions() const { return *m_permissions; }
    /// The hot-key manager.
    HotkeyManager& hotkeyManager() const { return *m_hotkeys; }
    /// Names combinations and reads key presses for the views.
    KeyComboTranslator& keyCombos() const { return *m_keyCombos; }
    /// The `claude` login service.
    ClaudeLoginService& claudeLogin() const { return *m_claudeLogin; }
    /// The clipboard history, kept for the whole run.
    ClipboardStore& clipboardStore() const { return *m_clipboard; }
    /// The one placeholder expander, kept for the whole run; the snippets,
    /// typed-trigger expansion and quicklinks are handed it.
    PlaceholderExpander& placeholderExpander() const { return *m_placeholders; }
    /// The user's quicklinks, kept for the whole run.
    QuicklinkStore& quicklinkStore() const { return *m_quicklinks; }
    /// The user's snippets, kept for the whole run.
    SnippetStore& snippetStore() const { return *m_snippets; }
    /// Types snippets whose trigger the user types anywhere; kept for the
    /// whole run, running while the setting is on.
    SnippetExpander& snippetExpander() const { return *m_snippetExpander; }
    /// The installed-application index; null before the launch.
    AppCacheService* cache() const { return m_cache.get(); }
    /// The providers and row renderers; null before the launch.
    ContributionRegistry* contributions() const { return m_contributions.get(); }
    /// The commands; null before the launch.
    CommandRegistry* commands() const { return m_commands.get(); }
    /// The panel and its search model; null before the launch.
    PanelController* panelController() const { return m_panelController.get(); }
    /// The update manager; null before the launch.
    UpdateManager* updateManager() const { return m_updateManager.get(); }
    /// The Settings mode Ctrl+, opens (the settings provider's); none before
    /// the launch.
    const std::optional<LauncherMode>& settingsMode() const { return m_settingsMode; }
    /// The focus mode's engine; null before the launch.
    FocusController* focusController() const { return m_focus.get(); }
    /// The Focus mode's provider; null before the launch.
    FocusProvider* focusProvider() const { return m_focusProvider.get(); }
    /// The calendar's provider; null before the launch.
    CalendarProvider* calendarProvider() const { return m_calendar.get(); }
    /// The agents and the session index; empty before the launch.
    const AgentServices& agents() const { return m_agents; }
    /// Where Orv's own windows were left, kept for the whole run.
    WindowFrameStore& windowFrames() const { return *m_windowFrames; }
    /// The onboarding window's controller; null while none is shown or kept.
    OnboardingWindowController* onboardingController() const;
    /// The agent mode's provider; null before the launch.
    AgentProvider* agentProvider() const { return m_agentProvider.get(); }
    /// The chat viewer; null before the launch.
    ChatViewerController* chatViewer() const { return m_chatViewer.get(); }

private:
    // The launch, finished now when it has not finished yet: the hot keys'
    // actions need what it makes.
    void finishLaunching();
    void installFeatures();
    HotkeyEventHandler::Action actionFor(void (AppDelegate::*member)(quint32));
    void prepareViewEngine(QQmlEngine& engine);
    OnboardingServices onboardingServices();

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
    std::unique_ptr<HotkeySuspender> m_hotkeySuspender;
    std::unique_ptr<KeyComboTranslator> m_keyCombos;
    std::unique_ptr<ClaudeLoginService> m_claudeLogin;
    std::unique_ptr<ClipboardStore> m_clipboard;
    // Records every copy into `m_clipboard` from launch to the end of the run.
    std::unique_ptr<ClipboardMonitor> m_clipboardMonitor;
    std::unique_ptr<PlaceholderExpander> m_placeholders;
    std::unique_ptr<CommandAliasStore> m_aliases;
    std::unique_ptr<QuicklinkStore> m_quicklinks;
    std::unique_ptr<SnippetStore> m_snippets;
    std::unique_ptr<KeyTap> m_keyTap;
    std::unique_ptr<SnippetExpander> m_snippetExpander;
    std::unique_ptr<UsageRecorder> m_usage;
    std::unique_ptr<AppCacheService> m_cache;
    std::unique_ptr<FocusPanels> m_focusPanels;
    std::unique_ptr<FocusController> m_focus;
    // Takes the tools of the agent runners dropped while they work; made
    // before the registries that hold the runners' provider, so it outlives
    // every runner. At quit it abandons the tools still working, and ends
    // within a few seconds those asked to stop.
    std::unique_ptr<ProcessReaper> m_agentToolReaper;
    // Before the registries too: the agent provider they hold reads the index.
    AgentServices m_agents;
    // Before the registries: the reminder commands they hold reach it.
    std::unique_ptr<ReminderStore> m_reminderStore;
    std::unique_ptr<ContributionRegistry> m_contributions;
    std::unique_ptr<CommandRegistry> m_commands;
    std::shared_ptr<AgentProvider> m_agentProvider;
    std::unique_ptr<UpdateManager> m_updateManager;
    // Made with the delegate, so features installed before the panel reach it.
    PanelHandle m_panel;
    std::unique_ptr<PanelController> m_panelController;
    std::shared_ptr<FocusProvider> m_focusProvider;
    std::shared_ptr<CalendarProvider> m_calendar;
    std::unique_ptr<MainMenuShortcuts> m_mainMenu;
    std::optional<LauncherMode> m_settingsMode;
    Qt::ApplicationState m_applicationState = Qt::ApplicationInactive;
    bool m_listening = false;
    bool m_launched = false;
    std::unique_ptr<WindowFrameStore> m_windowFrames;
    // Its window's runner leaves its tool to the reaper above.
    std::unique_ptr<ChatViewerController> m_chatViewer;
    // Last, so they go first: their views draw with the palettes and
    // services above.
    std::unique_ptr<OnboardingPresenter> m_onboarding;
};

} // namespace Orv
