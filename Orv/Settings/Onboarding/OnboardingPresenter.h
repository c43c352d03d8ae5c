// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Settings/Onboarding/OnboardingWindowController.h"

#include <QObject>

#include <functional>
#include <memory>

namespace Orv {

/// Keeps the run's one onboarding window. `show` shows the window kept from
/// earlier in the run, on the step it was left, or a new one at its welcome
/// step, made over what `services` gives then. Finishing the flow hides the
/// window, drops it on the next turn (the finish comes from a button of the
/// window's own view, which must outlive its handler) and runs `onFinished`.
/// Main thread only.
class OnboardingPresenter final : public QObject {
    Q_OBJECT

public:
    OnboardingPresenter(std::function<OnboardingServices()> services,
                        std::function<void()> onFinished, QObject* parent = nullptr);
    ~OnboardingPresenter() override;

    /// Shows the window, raised and with the keyboard for the user's action
    /// at X server time `eventTime`.
    void show(quint32 eventTime);
    /// What "Re-run" in the settings calls: `show` for the user's last action
    /// as `eventTime` tells it then (which must outlive the action); nothing
    /// once the presenter is gone.
    std::function<void()> showAction(const UserEventTime& eventTime);

    /// The window's controller; null while none is shown or kept.
    OnboardingWindowController* controller() const { return m_window.get(); }

private:
    void finish();

    std::function<OnboardingServices()> m_services;
    std::function<void()> m_onFinished;
    std::unique_ptr<OnboardingWindowController> m_window;
    // A finished window, dropped on the next turn.
    std::unique_ptr<OnboardingWindowController> m_finished;
};

} // namespace Orv
