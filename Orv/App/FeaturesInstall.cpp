// SPDX-License-Identifier: GPL-3.0-or-later
#include "App/FeaturesInstall.h"

#include "AgentMode/Views/AgentModeFeature.h"
#include "App/AppPlatform.h"
#include "App/BuildInfo.h"
#include "App/ChatViewerFeature.h"
#include "App/ViewAppearance.h"
#include "Clipboard/ClipboardInstall.h"
#include "PersonalInfo/PersonalInfoFeature.h"
#include "Platform/CredentialProbe.h"
#include "Platform/KeyTap.h"
#include "Platform/PasteServices.h"
#include "Settings/SettingsFeature.h"
#include "Settings/SettingsServices.h"
#include "Shell/Permissions/PermissionService.h"
#include "TextExpansion/TextExpansionFeature.h"
#include "TextExpansion/TextExpansionInstall.h"
#include "Utilities/Apps/AppsFeature.h"
#include "Utilities/Calculator/CalculatorInstall.h"
#include "Utilities/Files/FilesInstall.h"
#include "Utilities/Network/NetworkInstall.h"
#include "Utilities/Processes/ProcessesInstall.h"
#include "Utilities/System/SystemCommandsFeature.h"
#include "ViewKit/ViewKitServices.h"
#include "Windows/FocusMode/FocusModeFeature.h"
#include "Windows/Layout/WindowLayoutInstall.h"
#include "Windows/Switcher/WindowSwitcherInstall.h"

#include <QPointer>

#include <utility>

namespace Orv {

namespace {

/// Asks for `permission`; denied once the permission service is gone.
QCoro::Task<PermissionStatus> requestAccess(QPointer<PermissionService> permissions,
                                            Permission permission) {
    // The guarded pointer is a by-value parameter, so it lives in the coroutine frame and is
    // tested when the body runs. It is tested just once: nothing here touches the service again
    // after the await.
    if (!permissions)
        co_return PermissionStatus::Denied;
    co_return co_await permissions->requestPermission(permission);
}

/// What the paste commands paste with: the platform's clipboard, paste
/// keystroke and clock, and the panel's hide and keyboard check.
PasteServices pasteThrough(const AppPlatform& platform, const PanelHandle& panel) {
    // Each call builds a fresh PasteServices from the same platform parts, so clipboard and
    // snippet pastes go through one clipboard, one keystroke sender and one clock.
    return pasteServicesThrough(panel, platform.clipboard, platform.pasteKeystroke, platform.clock);
}

} // namespace

std::vector<std::unique_ptr<FeatureHandle>> installFeatures(ContributionRegistry& contributions,
                                                            CommandRegistry& commands,
                                                            FeatureServices services) {
    AppPlatform& p = services.platform;
    // What every window's engine needs: the view kit's services and the
    // palettes.
    const auto prepareViewEngine = [&appearance = services.appearance,
                                    icons = p.icons](QQmlEngine& engine) {
        // This lambda is copied into the settings feature and the chat viewer and runs later, when
        // they ready an engine. The icons are captured by value and shared, but the appearance is
        // held by reference and must outlive both features.
        ViewKitServices::install(engine, icons);
        appearance.prepareEngine(engine);
    };
    std::vector<std::unique_ptr<FeatureHandle>> installed;
    // Stores a handle as its FeatureHandle base while giving the caller a reference of the
    // concrete type. The reference is taken before the move empties the pointer. It stays valid
    // when the vector grows, because only the owning pointers are relocated, not the features they
    // point to; the text expansion and agent mode references below depend on that.
    const auto keep = [&installed]<class Handle>(std::unique_ptr<Handle> handle) -> Handle& {
        Handle& kept = *handle;
        installed.push_back(std::move(handle));
        return kept;
    };
    // One call per feature, in this order: among providers of one tier and
    // priority, and for the Extensions switches and hints of one position,
    // the earlier registration comes first.
    keep(AppsFeature::install(contributions, commands,
                              {p.clock, p.appSources, services.usage, p.runningApps, p.appWindows,
                               p.launcher, p.eventTime}));
    // The install functions called without keep add nothing to the returned list, so the caller
    // gets no handle for them, and what they register rests with the two registries and the
    // platform services passed in.
    installCalculator(contributions, commands, p.clipboard);
    installFiles(contributions, commands,
                 FileSearchServices{p.fileIndex, p.launcher, p.fileManager, p.clipboard,
                                    p.eventTime, p.clock});
    keep(SystemCommandsFeature::install(contributions, commands, p.systemControl));
    installProcesses(contributions, commands, p.runningApps, p.ownPid);
    installWindowLayout(contributions, commands, WindowServices{p.appWindows, p.screens});
    keep(FocusModeFeature::install(contributions, commands,
                                   {services.settings,
                                    {p.screens, p.windows, p.screenGrab, p.backgroundPixmaps,
                                     p.appWindows, p.runningApps, p.colorScheme, p.clock, p.ownPid},
                                    p.eventTime,
                                    services.panel}));
    // The window switcher and focus mode above share the platform's window list, running
    // applications, clock and process id, so both work from the same view of the desktop.
    installWindowSwitcher(
        contributions, commands,
        WindowSwitcherServices{p.appWindows, p.runningApps, p.eventTime, p.clock, p.ownPid});
    // With the quicklinks come the stores and expanders the snippets use, and
    // the settings' tabs over them.
    TextExpansionFeature& text =
        keep(TextExpansionFeature::install(contributions, commands,
                                           {p.clipboard, p.pasteKeystroke, p.clock, p.launcher,
                                            p.eventTime, services.settings, p.makeKeyTap()}));
    installNetwork(contributions, commands, p.wifi);
    // The reminder store is passed as a factory, not as a finished store, since building one takes
    // a permission request as its argument. The key tap above and the credential probe below need
    // no argument and are made on the spot.
    keep(PersonalInfoFeature::install(
        contributions, commands,
        {p.calendarStore, p.contactStore, p.makeReminderStore,
         [permissions = QPointer(&services.permissions)](Permission permission) {
             // Each request copies the guarded pointer into a new coroutine, so a request made
             // after the permission service is gone answers denied.
             return requestAccess(permissions, permission);
         },
         p.clock, p.clipboard, p.launcher, p.defaultApplications, p.eventTime}));
    // The version line is worked out once, here, and passed on as finished text. The callbacks are
    // passed from the caller's own object, which has to outlive the feature.
    keep(SettingsFeature::install(
        contributions, commands,
        {services.settings, services.permissions, services.aliases, services.hotkeys,
         p.keyboardLayout, p.makeCredentialProbe(), p.claudeLocation, p.loginItem,
         BuildInfo::current().versionLine(), services.settingsCallbacks, p.screens, p.windows,
         services.windowFrames, p.clock, prepareViewEngine, p.clipboard, p.launcher, p.eventTime,
         services.panel}));
    // The reference is kept because the chat viewer, installed last, takes its provider, session
    // index and reaper from the agent mode. This call therefore has to come before that one.
    const AgentModeFeature& agentMode = keep(AgentModeFeature::install(
        contributions, commands, {p.clipboard, p.launcher, p.clock, services.panel}));
    installClipboard(contributions, commands, services.clipboardHistory,
                     pasteThrough(p, services.panel));
    // Snippets use the store and the placeholders owned by the text expansion feature, so this
    // must follow its install, and that feature's handle must live as long as the registered
    // snippet commands can run.
    installSnippets(contributions, commands, text.snippets(), text.placeholders(),
                    pasteThrough(p, services.panel));
    // Shares the window frame store and the engine setup with the settings feature, so both
    // windows keep their frames in one place and draw with the same palettes.
    keep(ChatViewerFeature::install(
        contributions, commands,
        {agentMode, p, services.windowFrames, prepareViewEngine, services.panel}));
    // The caller must hold on to these handles: dropping one destroys its feature, while the
    // registries may still contain what it registered.
    return installed;
}

} // namespace Orv
