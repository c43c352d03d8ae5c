// SPDX-License-Identifier: GPL-3.0-or-later
#include "App/AppDelegate.h"

#include "AgentMode/AgentProvider.h"
#include "App/FeaturesInstall.h"
#include "App/MainMenuShortcuts.h"
#include "App/RecordingPresentation.h"
#include "App/UITestSettings.h"
#include "App/ViewAppearance.h"
#include "Core/Commands/CommandAliasStore.h"
#include "Core/Commands/CommandRegistry.h"
#include "Core/Search/ContributionRegistry.h"
#include "Core/Search/UsageRecorder.h"
#include "Core/Settings/SettingsStore.h"
#include "Core/Settings/WindowFrameStore.h"
#include "Core/Storage/JsonFileStore.h"
#include "Platform/AppWindows.h"
#include "Platform/PermissionProbe.h"
#include "Platform/Updates/UpdateFramework.h"
#include "Platform/UserEventTime.h"
#include "Settings/SettingsFeature.h"
#include "Shell/Hotkeys/HotkeyManager.h"
#include "Shell/Hotkeys/LaunchHotkeys.h"
#include "Shell/LaunchOptions.h"
#include "Shell/Panel/PanelController.h"
#include "Shell/Panel/PanelSurface.h"
#include "Shell/Permissions/PermissionService.h"
#include "Shell/ShellLogging.h"
#include "Shell/Updates/UpdateManager.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QTimer>
#include <QUrl>

#include <utility>

namespace Orv {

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
    m_settingsCallbacks.onLauncherComboChange =
        m_launchHotkeys->add({launcherHotkeyOwner, QStringLiteral("launcher"),
                              &SettingsRecord::launcherHotkey, hotkeyAction(launcherHotkeyOwner)});
    m_settingsCallbacks.onFocusComboChange =
        m_launchHotkeys->add({focusHotkeyOwner, QStringLiteral("focus"),
                              &SettingsRecord::focusHotkey, hotkeyAction(focusHotkeyOwner)});
    m_settingsCallbacks.onClaudeComboChange =
        m_launchHotkeys->add({claudeHotkeyOwner, QStringLiteral("claude"),
                              &SettingsRecord::claudeHotkey, hotkeyAction(claudeHotkeyOwner)});
    m_clipboardHistory = std::make_unique<ClipboardHistory>(m_platform.clipboard, m_platform.clock);
    m_aliases = std::make_unique<CommandAliasStore>();
    m_usage = std::make_unique<UsageRecorder>(m_platform.clock);
    m_windowFrames = std::make_unique<WindowFrameStore>();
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
    // The panel's model works on the registries, their providers and commands
    // on the features' objects; a feature goes before those it was made over.
    m_panelController.reset();
    m_commands.reset();
    m_contributions.reset();
    while (!m_features.empty())
        m_features.pop_back();
}

void AppDelegate::applicationWillFinishLaunching() {
    if (m_listening)
        return;
    m_listening = true;
    const bool recording = LaunchOptions::contains(LaunchOptions::recordingMode, m_launchArguments);
    if (recording || LaunchOptions::contains(LaunchOptions::resetState, m_launchArguments))
        UITestSettings::reset(*m_settings);

    m_mainMenu = std::make_unique<MainMenuShortcuts>([this] { showSettings(); },
                                                     // As the signals do (main.cpp): windows that
                                                     // only hide on close do not hold Ctrl+Q back.
                                                     [] { QCoreApplication::exit(0); });

    m_clipboardHistory->startRecording();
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

    m_contributions = std::make_unique<ContributionRegistry>();
    m_commands = std::make_unique<CommandRegistry>();
    m_features = installFeatures(*m_contributions, *m_commands,
                                 FeatureServices{m_platform, *m_settings, *m_permissions, *m_usage,
                                                 *m_aliases, *m_hotkeys, m_settingsCallbacks,
                                                 m_clipboardHistory->store(), *m_windowFrames,
                                                 m_panel, *m_appearance});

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
    m_panel.attach(*m_panelController, m_panelController->handleCalls());

    // A command that brings another window forward hides the panel after asking
    // for it; on a busy window manager the hand-back would come after and win.
    connect(&m_platform.appWindows, &AppWindows::activationRequested, this, [this] {
        if (m_panelController)
            m_panelController->window().leaveKeyboardToActivatedWindow();
    });

    for (const std::unique_ptr<FeatureHandle>& feature : m_features)
        feature->start();

    // A first run shows the onboarding instead (the settings' start).
    if (m_settings->record().onboardingCompleted &&
        LaunchOptions::contains(LaunchOptions::recordingMode, m_launchArguments)) {
        // Dropped when the delegate goes first.
        QMetaObject::invokeMethod(
            this,
            [this] {
                presentRecordingTarget(m_panelController.get(), feature<AgentModeFeature>(),
                                       m_platform.eventTime.lastUserEventTime(), m_launchArguments,
                                       m_platform.writeStandardOutput);
            },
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

QVariantMap AppDelegate::conversationTabBarProperties() const {
    const AgentModeFeature* agentMode = feature<AgentModeFeature>();
    if (!agentMode)
        return {};
    return {{QStringLiteral("agentProvider"),
             QVariant::fromValue<QObject*>(agentMode->provider().get())},
            {QStringLiteral("conversationTabBarSource"),
             QUrl(QStringLiteral("qrc:/qt/qml/Orv/AgentMode/ConversationTabBar.qml"))}};
}

void AppDelegate::applicationWillTerminate() {
    m_hotkeys->unregisterAll();
    for (const std::unique_ptr<FeatureHandle>& feature : m_features)
        feature->terminate();
    JsonFileStore::flushAllAndWait();
}

void AppDelegate::applicationDidBecomeActive() {
    m_permissions->refreshAll();
    for (const std::unique_ptr<FeatureHandle>& feature : m_features)
        feature->applicationBecameActive();
}

void AppDelegate::noteApplicationState(Qt::ApplicationState state) {
    const bool becameActive =
        state == Qt::ApplicationActive && m_applicationState != Qt::ApplicationActive;
    m_applicationState = state;
    if (!becameActive)
        return;
    // The panel a hot key shows makes Orv active: probing asks the X server
    // and the files several questions, so it waits until the panel is up.
    QTimer::singleShot(0, this, &AppDelegate::applicationDidBecomeActive);
}

void AppDelegate::showSettings() {
    finishLaunching();
    if (const SettingsFeature* settings = feature<SettingsFeature>())
        m_panel.showMode(settings->mode(), m_platform.eventTime.lastUserEventTime());
}

HotkeyEventHandler::Action AppDelegate::hotkeyAction(QLatin1String owner) {
    return [self = QPointer(this), owner = QString(owner)](quint32 eventTime) {
        if (!self)
            return;
        self->finishLaunching();
        if (owner == launcherHotkeyOwner) {
            if (self->m_panelController)
                self->m_panelController->togglePanel(eventTime);
            return;
        }
        for (const std::unique_ptr<FeatureHandle>& feature : self->m_features) {
            if (feature->runHotkey(owner, eventTime))
                return;
        }
    };
}

} // namespace Orv
