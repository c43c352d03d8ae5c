// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Core/Launcher/FeatureHandle.h"
#include "Core/Launcher/PanelHandle.h"
#include "Windows/Focus/FocusOverlays.h"

#include <QLatin1String>

#include <memory>

namespace Orv {

class CommandRegistry;
class ContributionRegistry;
class FocusController;
class FocusProvider;
class SettingsStore;
class UserEventTime;

/// Focus mode as installed: owns the overlays over the screens and the one
/// controller that focus mode's commands, rows and hot key act on. Main
/// thread only.
class FocusModeFeature final : public FeatureHandle {
public:
    /// The owner id of the focus hot key, which this feature answers.
    static constexpr QLatin1String hotkeyOwner{"orv.focus.toggle"};

    /// What focus mode is made over; every reference must outlive the
    /// feature and the registries it is installed into.
    struct Services {
        /// The settings the mode is stored in.
        SettingsStore& settings;
        /// The desktop the overlays cover; the controller works on the same
        /// screens, windows, applications, clock and own process.
        FocusOverlays::Services overlays;
        /// The time of the user's last key press, for the activation.
        const UserEventTime& eventTime;
        /// The launcher panel the hot key opens in the Focus mode.
        PanelHandle panel;
    };

    /// Makes the overlays and the controller, then installs the mode over
    /// them (`installFocusMode`).
    static std::unique_ptr<FocusModeFeature> install(ContributionRegistry& contributions,
                                                     CommandRegistry& commands, Services services);
    ~FocusModeFeature() override;

    /// The focus hot key: turns focus mode off when it is on, else enters it
    /// for the frontmost application, or, with none to focus, shows the
    /// panel in the Focus mode, where its looks can still be tuned.
    bool runHotkey(QStringView owner, quint32 eventTime) override;
    /// A mode left on comes back for its stored target.
    void start() override;

    /// The mode's engine.
    FocusController& controller() const { return *m_controller; }

private:
    FocusModeFeature(SettingsStore& settings, PanelHandle panel,
                     std::unique_ptr<FocusOverlays> overlays,
                     std::unique_ptr<FocusController> controller);

    SettingsStore& m_settings;
    PanelHandle m_panel;
    std::unique_ptr<FocusOverlays> m_overlays;
    std::unique_ptr<FocusController> m_controller;
    std::shared_ptr<FocusProvider> m_provider;
};

} // namespace Orv
