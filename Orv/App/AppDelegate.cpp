// SPDX-License-Identifier: GPL-3.0-or-later
#include "App/AppDelegate.h"

#include "AgentMode/AgentModeInstall.h"
#include "AgentMode/AgentModes.h"
#include "AgentMode/AgentProvider.h"
#include "AgentMode/Views/AgentModeViewsInstall.h"
#include "Agents/AgentsInstall.h"
#include "Agents/Setup/ClaudeLoginService.h"
#include "App/AppLogging.h"
#include "App/BuildInfo.h"
#include "App/ChatViewerInstall.h"
#include "App/MainMenuShortcuts.h"
#include "App/UITestSettings.h"
#include "App/ViewAppearance.h"
#include "ChatViewer/Window/ChatViewerController.h"
#include "Clipboard/ClipboardInstall.h"
#include "Clipboard/History/ClipboardStore.h"
#include "Clipboard/Monitor/ClipboardMonitor.h"
#include "Core/Commands/CommandAliasStore.h"
#include "Core/Commands/CommandRegistry.h"
#include "Core/Process/ProcessReaper.h"
#include "Core/Search/ContributionRegistry.h"
#include "Core/Search/UsageRecorder.h"
#include "Core/Settings/SettingsStore.h"
#include "Core/Settings/WindowFrameStore.h"
#include "Core/Storage/JsonFileStore.h"
#include "PersonalInfo/Calendar/Launcher/CalendarInstall.h"
#include "PersonalInfo/Calendar/Launcher/CalendarProvider.h"
#include "PersonalInfo/Contacts/Launcher/ContactsInstall.h"
#include "PersonalInfo/Reminders/Launcher/RemindersInstall.h"
#include "Platform/CredentialProbe.h"
#include "Platform/KeyTap.h"
#include "Platform/PermissionProbe.h"
#include "Platform/ReminderStore.h"
#include "Platform/Updates/UpdateFramework.h"
#include "Platform/UserEventTime.h"
#include "Settings/Mode/SettingsProvider.h"
#include "Settings/Onboarding/OnboardingPresenter.h"
#include "Settings/SettingsInstall.h"
#include "Shell/Hotkeys/HotkeySuspender.h"
#include "Shell/Hotkeys/KeyComboTranslator.h"
#include "Shell/Hotkeys/LaunchHotkeys.h"
#include "Shell/LaunchOptions.h"
#include "Shell/Panel/PanelController.h"
#include "Shell/Permissions/PermissionService.h"
#include "Shell/ShellLogging.h"
#include "Shell/Updates/UpdateManager.h"
#include "TextExpansion/Placeholders/PlaceholderExpander.h"
#include "TextExpansion/Quicklinks/QuicklinkStore.h"
#include "TextExpansion/Snippets/SnippetExpander.h"
#include "TextExpansion/Snippets/SnippetStore.h"
#include "TextExpansion/TextExpansionInstall.h"
#include "Utilities/Apps/AppCacheService.h"
#include "Utilities/Apps/AppsInstall.h"
#include "Utilities/Calculator/CalculatorInstall.h"
#include "Utilities/Files/FilesInstall.h"
#include "Utilities/Network/NetworkInstall.h"
#include "Utilities/Processes/ProcessesInstall.h"
#include "Utilities/System/SystemCommandsInstall.h"
#include "ViewKit/ViewKitServices.h"
#include "Windows/Focus/FocusController.h"
#include "Windows/Focus/FocusOverlays.h"
#include "Windows/FocusMode/FocusModeInstall.h"
#include "Windows/FocusMode/FocusProvider.h"
#include "Windows/Layout/WindowLayoutInstall.h"
#include "Windows/Switcher/WindowSwitcherInstall.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QTimer>
#include <QUrl>
#include <QVariantMap>

#include <chrono>
#include <utility>

namespace Orv {

namespace {

/// Asks for `permission`; denied once the permission service is gone.
QCoro::Task<PermissionStatus> requestAccess(QPointer<PermissionService> permissions,
                                            Permission permission) {
    if (!permissions)
        co_return PermissionStatus::Denied;
    co_return co_await permissions->requestPermission(permission);
}

} // namespace

AppDelegate::AppDelegate(AppPlatform platform, QStringList launchArguments,
                         LauncherPanelFactory::Maker makePanel, QObject* parent)
    : QObject(parent)
    , m_platform(std::move(platform))
    , m_launchArguments(std::move(launchArguments))
    , m_makePanel(std::move(makePanel))
    , m_hotkeyHandler(m_platform.hotkeys) {
    if (!m_makePanel) {
        m_makePanel = [this, factory = LauncherPanelFactory(m_platform.screens, m_platform.windows,
                                                            m_platform.icons)](
                          SearchModel& model, const ContributionRegistry& contributions,
                          QSizeF size, const LauncherPanelFactory::EngineSetup& prepareEngine) {
            return factory.makePanel(model, contributions, size, prepareEngine,
                                     conversationTabBarProperties());
        };
    }
    m_settings = std::make_unique<SettingsStore>();
    m_appearance = std::make_unique<ViewAppearance>(*m_settings, m_platform.colorScheme);
    m_permissions =
        std::make_unique<PermissionService>(m_platform.makePermissionProbe(), m_platform.clock);
    m_hotkeys = std::make_unique<HotkeyManager>(m_hotkeyHandler);
    // The program's hot keys, one line each; the launch binds them, the
    // settings rebind them.
    m_launchHotkeys = std::make_unique<LaunchHotkeys>(*m_hotkeys, *m_settings);
    m_settingsCallbacks.onLauncherComboChange = m_launchHotkeys->add(
        {launcherHotkeyOwner, QStringLiteral("launcher"), &SettingsRecord::launcherHotkey,
         actionFor(&AppDelegate::toggleLauncher)});
    m_settingsCallbacks.onFocusComboChange = m_launchHotkeys->add(
        {focusHotkeyOwner, QStringLiteral("focus"), &SettingsRecord::focusHotkey,
         actionFor(&AppDelegate::toggleFocusFromHotkey)});
    m_settingsCallbacks.onClaudeComboChange = m_launchHotkeys->add(
        {claudeHotkeyOwner, QStringLiteral("claude"), &SettingsRecord::claudeHotkey,
         actionFor(&AppDelegate::openClaudeMode)});
    m_hotkeySuspender = std::make_unique<HotkeySuspender>(*m_hotkeys);
    m_keyCombos = std::make_unique<KeyComboTranslator>(m_platform.keyboardLayout);
    // Made here so that onboarding and the settings read a real state.
    m_claudeLogin = std::make_unique<ClaudeLoginService>(m_platform.makeCredentialProbe(),
                                                         m_platform.claudeLocation);
    // The shared stores of the personal-data features; the clipboard history
    // starts reading its file now, ahead of any capture's write.
    m_clipboard = std::make_unique<ClipboardStore>(m_platform.clock);
    m_placeholders = std::make_unique<PlaceholderExpander>(m_platform.clipboard, m_platform.clock);
    m_aliases = std::make_unique<CommandAliasStore>();
    // A first start writes "snippets.json" with the default snippets.
    m_quicklinks = std::make_unique<QuicklinkStore>();
    m_snippets = std::make_unique<SnippetStore>();
    m_keyTap = m_platform.makeKeyTap();
    m_snippetExpander = std::make_unique<SnippetExpander>(
        SnippetExpander::Services{*m_keyTap, *m_snippets, *m_placeholders, m_platform.clipboard,
                                  m_platform.pasteKeystroke, m_platform.clock});
    m_usage = std::make_unique<UsageRecorder>(m_platform.clock);
    m_windowFrames = std::make_unique<WindowFrameStore>();
    // Finishing the onboarding shows the launcher fresh.
    m_onboarding = std::make_unique<OnboardingPresenter>(
        [this] { return onboardingServices(); },
        [this] {
            if (m_panelController)
                m_panelController->showPanel(m_platform.eventTime.lastUserEventTime());
        });
    m_settingsCallbacks.onReRunOnboarding = m_onboarding->showAction(m_platform.eventTime);
    // Looked up when called: the panel is made after the settings install.
    m_settingsCallbacks.onResetLauncherPosition = [self = QPointer(this)] {
        if (self && self->m_panelController)
            self->m_panelController->resetPanelPosition();
    };

    if (auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        m_applicationState = QGuiApplication::applicationState();
        connect(gui, &QGuiApplication::applicationStateChanged, this,
                &AppDelegate::noteApplicationState);
    }
}

AppDelegate::~AppDelegate() {
    // The windows' engines hold the palettes the appearance follows, and the
    // panel's model the registries and stores: they go first.
    m_onboarding.reset();
    m_chatViewer.reset();
    m_panelController.reset();
}

void AppDelegate::applicationWillFinishLaunching() {
    if (m_listening)
        return;
    m_listening = true;
    const bool recording = LaunchOptions::contains(LaunchOptions::recordingMode, m_launchArguments);
    if (recording || LaunchOptions::contains(LaunchOptions::resetState, m_launchArguments))
        UITestSettings::reset(*m_settings);

    const QPointer<AppDelegate> self(this);
    m_mainMenu = std::make_unique<MainMenuShortcuts>(
        [self] {
            if (self)
                self->showSettings();
        },
        // As the signals do (main.cpp): windows that only hide on close do
        // not hold Ctrl+Q back.
        [] { QCoreApplication::exit(0); });

    // Every copy in any program is recorded from now on, for the rest of the
    // run.
    m_clipboardMonitor =
        std::make_unique<ClipboardMonitor>(*m_clipboard, m_platform.clipboard, m_platform.clock);
    m_clipboardMonitor->start();

    m_launchHotkeys->registerAll();
    // From here a press reaches Orv; whoever starts it (a session script, a
    // test) can tell "running" from "ready" by this line.
    qCInfo(lcHotkeys).noquote() << QLatin1String(hotkeysReadyLine.data());
}

void AppDelegate::applicationDidFinishLaunching() {
    if (m_launched)
        return;
    applicationWillFinishLaunching();
    m_launched = true;

    m_cache = std::make_unique<AppCacheService>(m_platform.clock, m_platform.appSources);
    m_cache->followUsage(*m_usage);
    m_cache->refreshInstalledApps(true);

    // Focus mode's commands and rows act on the one controller.
    m_focusPanels = std::make_unique<FocusOverlays>(FocusOverlays::Services{
        m_platform.screens, m_platform.windows, m_platform.screenGrab, m_platform.backgroundPixmaps,
        m_platform.appWindows, m_platform.runningApps, m_platform.colorScheme, m_platform.clock,
        m_platform.ownPid});
    m_focus = std::make_unique<FocusController>(FocusController::Services{
        *m_settings, m_platform.runningApps, m_platform.appWindows, m_platform.screens,
        m_platform.eventTime, m_platform.clock, *m_focusPanels, m_platform.ownPid});

    m_agentToolReaper = std::make_unique<ProcessReaper>(m_platform.clock);
    m_contributions = std::make_unique<ContributionRegistry>();
    m_commands = std::make_unique<CommandRegistry>();
    installFeatures();

    m_updateManager =
        std::make_unique<UpdateManager>(m_platform.makeUpdateFramework(), m_platform.clock);
    m_panelController = std::make_unique<PanelController>(
        PanelController::Services{*m_contributions, *m_commands, *m_usage, *m_aliases, *m_settings,
                                  m_platform.clock, m_platform.screens, m_updateManager.get(),
                                  m_launchArguments},
        [this](SearchModel& model, QSizeF size) {
            return m_makePanel(model, *m_contributions, size,
                               [self = QPointer(this)](QQmlEngine& engine) {
                                   if (!self)
                                       return;
                                   self->m_appearance->prepareEngine(engine);
                                   // What each feature's rows need.
                                   self->m_contributions->prepareEngine(engine);
                               });
        });
    m_panel.attach(*m_panelController);

    // A command that brings another window forward hides the panel after
    // asking for it; on a busy window manager the hand-back would come after
    // the request and win.
    connect(&m_platform.appWindows, &AppWindows::activationRequested, this, [this] {
        if (m_panelController)
            m_panelController->window().leaveKeyboardToActivatedWindow();
    });

    if (m_settings->record().snippetExpansionEnabled)
        m_snippetExpander->start();
    m_chatViewer = installChatViewer(ChatViewerInstallServices{
        *m_commands, m_agentProvider, m_agents, *m_agentToolReaper, m_platform, *m_windowFrames,
        [self = QPointer(this)](QQmlEngine& engine) {
            if (self)
                self->prepareViewEngine(engine);
        },
        hideLauncherPanel(), m_panelController->searchModel()});

    // A mode left on comes back for its stored target.
    m_focus->resumeAtLaunch();

    if (!m_settings->record().onboardingCompleted) {
        showOnboardingWindow();
    } else if (LaunchOptions::contains(LaunchOptions::recordingMode, m_launchArguments)) {
        const QPointer<AppDelegate> self(this);
        const QStringList arguments = m_launchArguments;
        QMetaObject::invokeMethod(
            this, [self, arguments] { presentForRecording(self, arguments); },
            Qt::QueuedConnection);
    }
}

void AppDelegate::finishLaunching() {
    // Before the first step nothing can call for the launch's work (the hot
    // keys and the main menu come with it), and nothing is made for a caller
    // that ran neither step.
    if (m_listening)
        applicationDidFinishLaunching();
}

void AppDelegate::installFeatures() {
    ContributionRegistry& contributions = *m_contributions;
    CommandRegistry& commands = *m_commands;
    // The features install in this order: among providers of one tier and
    // priority, and for the Extensions switches and hints of one position,
    // the earlier registration comes first.
    installApps(contributions, commands,
                AppSearchServices{*m_cache, m_platform.runningApps, m_platform.appWindows,
                                  m_platform.launcher, m_platform.eventTime, m_platform.clock});
    installCalculator(contributions, commands, m_platform.clipboard);
    installFiles(contributions, commands,
                 FileSearchServices{m_platform.fileIndex, m_platform.launcher,
                                    m_platform.fileManager, m_platform.clipboard,
                                    m_platform.eventTime, m_platform.clock});
    installSystemCommands(contributions, commands, m_platform.systemControl);
    installProcesses(contributions, commands, m_platform.runningApps, m_platform.ownPid);
    installWindowLayout(contributions, commands,
                        WindowServices{m_platform.appWindows, m_platform.screens});
    m_focusProvider = installFocusMode(contributions, commands, *m_focus);
    installWindowSwitcher(contributions, commands,
                          WindowSwitcherServices{m_platform.appWindows, m_platform.runningApps,
                                                 m_platform.eventTime, m_platform.clock,
                                                 m_platform.ownPid});
    installQuicklinks(contributions, commands, *m_quicklinks, *m_placeholders, m_platform.launcher,
                      m_platform.eventTime);
    installNetwork(contributions, commands, m_platform.wifi);
    m_calendar = installCalendar(
        contributions, commands,
        CalendarServices{m_platform.calendarStore, m_platform.clock, m_platform.clipboard,
                         m_platform.launcher, m_platform.defaultApplications, m_platform.eventTime,
                         [permissions = QPointer(m_permissions.get())] {
                             return requestAccess(permissions, Permission::Calendars);
                         }});
    m_reminderStore = m_platform.makeReminderStore([permissions = QPointer(m_permissions.get())] {
        return requestAccess(permissions, Permission::Reminders);
    });
    installReminders(contributions, commands,
                     RemindersServices{*m_reminderStore, m_platform.clock, m_platform.clipboard,
                                       m_platform.launcher, m_platform.defaultApplications,
                                       m_platform.eventTime});
    installContacts(contributions, commands,
                    ContactsServices{m_platform.contactStore, m_platform.clipboard,
                                     m_platform.launcher, m_platform.defaultApplications,
                                     m_platform.eventTime,
                                     [permissions = QPointer(m_permissions.get())] {
                                         return requestAccess(permissions, Permission::Contacts);
                                     }});
    m_settingsMode =
        installSettings(contributions, commands,
                        SettingsServices{*m_settings, *m_permissions, *m_aliases, commands,
                                         *m_keyCombos, m_settingsCallbacks, m_hotkeySuspender.get(),
                                         &m_platform.loginItem, BuildInfo::current().versionLine()})
            ->mode();
    m_agents = installAgents();
    m_agentProvider = installAgentMode(contributions, commands, m_agents,
                                       AgentModeServices{m_platform.clipboard, m_platform.launcher,
                                                         m_platform.clock, *m_agentToolReaper});
    installAgentModeViews(contributions, m_platform.clipboard, m_platform.clock);
    installClipboardViews(contributions, *m_clipboard, commands, m_platform.clock);
    // Their pastes reach the panel through the handle, attached once it is made.
    installClipboard(contributions, commands, *m_clipboard, pasteServices());
    installSnippets(contributions, commands, *m_snippets, *m_placeholders, pasteServices());
    installTextExpansionPanes(contributions, *m_quicklinks, *m_snippets, *m_snippetExpander,
                              *m_settings);
}

QVariantMap AppDelegate::conversationTabBarProperties() const {
    if (!m_agentProvider)
        return {};
    return {{QStringLiteral("agentProvider"), QVariant::fromValue<QObject*>(m_agentProvider.get())},
            {QStringLiteral("conversationTabBarSource"),
             QUrl(QStringLiteral("qrc:/qt/qml/Orv/AgentMode/ConversationTabBar.qml"))}};
}

void AppDelegate::applicationWillTerminate() {
    m_hotkeys->unregisterAll();
    if (m_chatViewer)
        m_chatViewer->keepFrameNow();
    JsonFileStore::flushAllAndWait();
}

void AppDelegate::applicationDidBecomeActive() {
    m_permissions->refreshAll();
    // Calendars edited meanwhile show at once.
    if (m_calendar)
        m_calendar->applicationBecameActive();
}

void AppDelegate::noteApplicationState(Qt::ApplicationState state) {
    const bool becameActive =
        state == Qt::ApplicationActive && m_applicationState != Qt::ApplicationActive;
    m_applicationState = state;
    if (!becameActive)
        return;
    // The panel a hot key shows makes Orv active: probing asks the X server
    // and the files several questions, so it waits until the panel is up.
    const QPointer<AppDelegate> self(this);
    QTimer::singleShot(0, this, [self] {
        if (self)
            self->applicationDidBecomeActive();
    });
}

void AppDelegate::showSettings() {
    finishLaunching();
    if (m_settingsMode)
        m_panel.showMode(*m_settingsMode, m_platform.eventTime.lastUserEventTime());
}

void AppDelegate::toggleLauncher(quint32 eventTime) {
    finishLaunching();
    if (m_panelController)
        m_panelController->togglePanel(eventTime);
}

void AppDelegate::toggleFocusFromHotkey(quint32 eventTime) {
    finishLaunching();
    if (!m_focus)
        return;
    if (m_settings->record().focus.enabled) {
        m_focus->disableFocus();
        return;
    }
    // With no application to focus, the launcher opens in the Focus mode,
    // where its looks can still be tuned.
    if (!m_focus->focusFrontmostApp() && m_focusProvider)
        m_panel.showMode(m_focusProvider->mode(), eventTime);
}

void AppDelegate::openClaudeMode(quint32 eventTime) {
    finishLaunching();
    if (m_agentProvider)
        m_panel.showMode(claudeLauncherMode(*m_agentProvider), eventTime);
}

HotkeyEventHandler::Action AppDelegate::actionFor(void (AppDelegate::*member)(quint32)) {
    const QPointer<AppDelegate> self(this);
    return [self, member](quint32 eventTime) {
        if (self)
            (self.data()->*member)(eventTime);
    };
}

void AppDelegate::showOnboardingWindow() {
    m_onboarding->show(m_platform.eventTime.lastUserEventTime());
}

OnboardingWindowController* AppDelegate::onboardingController() const {
    return m_onboarding->controller();
}

OnboardingServices AppDelegate::onboardingServices() {
    const QPointer<AppDelegate> self(this);
    return OnboardingServices{*m_settings,
                              *m_permissions,
                              *m_claudeLogin,
                              m_platform.screens,
                              m_platform.windows,
                              *m_windowFrames,
                              m_platform.clock,
                              [self](QQmlEngine& engine) {
                                  if (self)
                                      self->prepareViewEngine(engine);
                              },
                              m_platform.clipboard,
                              m_platform.launcher,
                              m_platform.eventTime,
                              *m_keyCombos,
                              m_settingsCallbacks,
                              m_hotkeySuspender.get(),
                              &m_platform.loginItem};
}

void AppDelegate::prepareViewEngine(QQmlEngine& engine) {
    ViewKitServices::install(engine, m_platform.icons);
    m_appearance->prepareEngine(engine);
}

std::function<void()> AppDelegate::hideLauncherPanel() const {
    return [panel = m_panel] { panel.hide(); };
}

PasteServices AppDelegate::pasteServices() const {
    return m_panel.pasteServices(m_platform.clipboard, m_platform.pasteKeystroke, m_platform.clock);
}

void AppDelegate::presentForRecording(QPointer<AppDelegate> delegate,
                                      const QStringList& arguments) {
    if (!delegate)
        return;
    PanelController* panel = delegate->m_panelController.get();
    if (!panel) {
        // A harness that read the ready line would record an empty screen.
        qCWarning(lcApp).noquote() << QStringLiteral("orv: recording target unavailable");
        return;
    }
    const quint32 eventTime = delegate->m_platform.eventTime.lastUserEventTime();
    const AgentProvider* agents = delegate->m_agentProvider.get();
    if (agents && LaunchOptions::contains(LaunchOptions::openClaude, arguments))
        panel->showPanel(claudeLauncherMode(*agents), eventTime);
    else if (agents && LaunchOptions::contains(LaunchOptions::openAgents, arguments))
        panel->showPanel(agents->agentsListMode(), eventTime);
    else
        panel->showPanel(eventTime);
    delegate->m_platform.writeStandardOutput(QByteArray(recordingReadyLine.data()) + '\n');
}

} // namespace Orv
