// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Core/Launcher/FeatureHandle.h"
#include "Core/Launcher/PanelHandle.h"

#include <memory>
#include <vector>

namespace Orv {

struct AppPlatform;
class ClipboardStore;
class CommandAliasStore;
class CommandRegistry;
class ContributionRegistry;
class HotkeyManager;
class PermissionService;
struct SettingsCallbacks;
class SettingsStore;
class UsageRecorder;
class ViewAppearance;
class WindowFrameStore;

/// What the features are installed with: the desktop and what the delegate
/// keeps for the whole run. Every reference must outlive the handles and the
/// registries.
struct FeatureServices {
    AppPlatform& platform;
    SettingsStore& settings;
    PermissionService& permissions;
    /// The launches the panel ranks by, which the application index follows.
    const UsageRecorder& usage;
    CommandAliasStore& aliases;
    /// The hot keys the settings rebind and suspend while one is recorded.
    HotkeyManager& hotkeys;
    /// The settings panes' hooks: the settings feature adds the onboarding's
    /// re-run and the snippet expansion's switch before it installs with them.
    SettingsCallbacks& settingsCallbacks;
    /// The clipboard history the delegate records from the launch's first
    /// step.
    ClipboardStore& clipboardHistory;
    WindowFrameStore& windowFrames;
    /// The launcher panel, attached once the launch has made it.
    PanelHandle panel;
    /// The palettes every window's engine draws with.
    ViewAppearance& appearance;
};

/// Installs every feature into `contributions` and `commands`, one call each,
/// in the order their providers, switches and hints rank by; answers their
/// handles in that order. Main thread, once, at the launch.
std::vector<std::unique_ptr<FeatureHandle>> installFeatures(ContributionRegistry& contributions,
                                                            CommandRegistry& commands,
                                                            FeatureServices services);

} // namespace Orv
