// SPDX-License-Identifier: GPL-3.0-or-later
#include "Settings/SettingsFeature.h"

#include "Agents/Setup/ClaudeLoginService.h"
#include "Core/Settings/SettingsStore.h"
#include "Platform/CredentialProbe.h"
#include "Platform/UserEventTime.h"
#include "Settings/Mode/SettingsProvider.h"
#include "Settings/Onboarding/OnboardingPresenter.h"
#include "Settings/SettingsInstall.h"
#include "Shell/Hotkeys/HotkeySuspender.h"
#include "Shell/Hotkeys/KeyComboTranslator.h"

#include <utility>

namespace Orv {

// Builds what the Settings mode and the onboarding window share, then installs both. The
// constructor makes the helpers, and `install` adds the presenter, the re-run hook and the mode,
// in that order, because each step uses the one before. Afterwards `start` opens the onboarding if
// the settings don't record it as completed. The constructor moves the credential probe and the
// tool location out of `services`, so nothing may read those two from it later.
SettingsFeature::SettingsFeature(Services& services)
    : m_settings(services.settings)
    , m_eventTime(services.eventTime)
    , m_hotkeySuspender(std::make_unique<HotkeySuspender>(services.hotkeys))
    , m_keyCombos(std::make_unique<KeyComboTranslator>(services.keyboardLayout))
    , m_claudeLogin(std::make_unique<ClaudeLoginService>(std::move(services.credentialProbe),
                                                         std::move(services.claudeLocation))) {}

// Defined here because the header only declares the classes held by `unique_ptr`, and deleting
// them needs their full types.
SettingsFeature::~SettingsFeature() = default;

std::unique_ptr<SettingsFeature> SettingsFeature::install(ContributionRegistry& contributions,
                                                          CommandRegistry& commands,
                                                          Services services) {
    // The constructor is private, out of reach of `make_unique`.
    std::unique_ptr<SettingsFeature> feature(new SettingsFeature(services));
    // The callback below outlives the local `feature`, so it captures the object itself, which
    // stays in place when the pointer is returned.
    SettingsFeature& made = *feature;
    // Refers to the caller's hooks, not a copy, so the re-run added below shows up there too.
    SettingsCallbacks& callbacks = services.callbacks;
    // `services` is a parameter and ends with this call. The captures therefore bind to the
    // objects its references name, and copy `prepareViewEngine`, which it holds by value;
    // capturing `services` by reference would dangle.
    made.m_onboarding = std::make_unique<OnboardingPresenter>(
        [&made, &settings = services.settings, &permissions = services.permissions,
         &screens = services.screens, &windows = services.windows, &frames = services.frames,
         &clock = services.clock, prepareViewEngine = services.prepareViewEngine,
         &clipboard = services.clipboard, &launcher = services.launcher,
         &eventTime = services.eventTime, &callbacks, &loginItem = services.loginItem] {
            return OnboardingServices{settings,
                                      permissions,
                                      *made.m_claudeLogin,
                                      screens,
                                      windows,
                                      frames,
                                      clock,
                                      prepareViewEngine,
                                      clipboard,
                                      launcher,
                                      eventTime,
                                      *made.m_keyCombos,
                                      callbacks,
                                      made.m_hotkeySuspender.get(),
                                      &loginItem};
        },
        // Finishing it shows the launcher fresh.
        [panel = services.panel, &eventTime = services.eventTime] {
            // The event time is read when the onboarding finishes, not when this callback is made.
            panel.show(eventTime.lastUserEventTime());
        });
    // Must come before `installSettings`: `SettingsServices` holds its hooks by value, so a re-run
    // set afterwards would not reach the panes' copy.
    callbacks.onReRunOnboarding = made.m_onboarding->showAction(services.eventTime);
    made.m_mode = installSettings(contributions, commands,
                                  SettingsServices{services.settings, services.permissions,
                                                   services.aliases, commands, *made.m_keyCombos,
                                                   callbacks, made.m_hotkeySuspender.get(),
                                                   &services.loginItem, services.versionLine})
                      ->mode();
    return feature;
}

void SettingsFeature::start() {
    if (!m_settings.record().onboardingCompleted)
        showOnboarding();
}

void SettingsFeature::showOnboarding() {
    m_onboarding->show(m_eventTime.lastUserEventTime());
}

// Needs the presenter, which `install` sets before it returns the feature.
OnboardingWindowController* SettingsFeature::onboardingController() const {
    return m_onboarding->controller();
}

} // namespace Orv
