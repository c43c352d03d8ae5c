// SPDX-License-Identifier: GPL-3.0-or-later
#include "Windows/FocusMode/FocusModeFeature.h"

#include "Core/Settings/SettingsStore.h"
#include "Windows/Focus/FocusController.h"
#include "Windows/FocusMode/FocusModeInstall.h"
#include "Windows/FocusMode/FocusProvider.h"

#include <utility>

namespace Orv {

// Assembles focus mode and routes its hot key and launch step to a single `FocusController`.
// `install` makes the overlays, then the controller over them, then the provider and commands that
// act on that same controller. No on/off flag is kept here: the hot key reads the stored setting
// each time.
FocusModeFeature::FocusModeFeature(SettingsStore& settings, PanelHandle panel,
                                   std::unique_ptr<FocusOverlays> overlays,
                                   std::unique_ptr<FocusController> controller)
    : m_settings(settings)
    , m_panel(std::move(panel))
    , m_overlays(std::move(overlays))
    , m_controller(std::move(controller)) {}

// Members are destroyed in reverse order of declaration, so the controller goes before the
// overlays it was built over. Defined here because `std::unique_ptr` needs `FocusController` to be
// a complete type.
FocusModeFeature::~FocusModeFeature() = default;

std::unique_ptr<FocusModeFeature> FocusModeFeature::install(ContributionRegistry& contributions,
                                                            CommandRegistry& commands,
                                                            Services services) {
    const FocusOverlays::Services& desktop = services.overlays;
    auto overlays = std::make_unique<FocusOverlays>(desktop);
    auto controller = std::make_unique<FocusController>(FocusController::Services{
        services.settings, desktop.runningApps, desktop.appWindows, desktop.screens,
        services.eventTime, desktop.clock, *overlays, desktop.ownPid});
    // Plain `new`, since `std::make_unique` cannot reach the private constructor. Moving
    // `overlays` moves only the pointer, so the object handed to the controller stays at the same
    // address.
    std::unique_ptr<FocusModeFeature> feature(new FocusModeFeature(
        services.settings, std::move(services.panel), std::move(overlays), std::move(controller)));
    // `runHotkey` dereferences `m_provider`, so this must be set before the feature is handed out.
    feature->m_provider = installFocusMode(contributions, commands, *feature->m_controller);
    return feature;
}

bool FocusModeFeature::runHotkey(QStringView owner, quint32 eventTime) {
    if (owner != hotkeyOwner)
        return false;
    if (m_settings.record().focus.enabled)
        m_controller->disableFocus();
    else if (!m_controller->focusFrontmostApp())
        m_panel.showMode(m_provider->mode(), eventTime);
    return true;
}

void FocusModeFeature::start() {
    m_controller->resumeAtLaunch();
}

} // namespace Orv
