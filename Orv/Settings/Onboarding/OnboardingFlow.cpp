// SPDX-License-Identifier: GPL-3.0-or-later
#include "Settings/Onboarding/OnboardingFlow.h"

#include "Agents/Setup/ClaudeLoginService.h"
#include "Core/Settings/SettingsStore.h"

namespace Orv {

// Moves a step value from Welcome to Done and ends by recording completion and calling the host
// back. The button title is computed from the step and, on the claude step, from the login state,
// so a step change, or a login change during that step, signals it anew. The welcome texts wait on
// a single clock timer whose id is m_reveal, 0 while none is pending.
OnboardingFlow::OnboardingFlow(SettingsStore& store, ClaudeLoginService& login, Clock& clock,
                               std::function<void()> onFinish, QObject* parent)
    : QObject(parent)
    , m_store(store)
    , m_login(login)
    , m_clock(clock)
    , m_onFinish(std::move(onFinish)) {
    connect(&m_login, &ClaudeLoginService::stateChanged, this, [this] {
        if (m_step == ClaudeCLI)
            Q_EMIT primaryTitleChanged();
    });
}

OnboardingFlow::~OnboardingFlow() {
    // The pending callback captures this, so it must not fire once the flow is gone.
    m_clock.cancel(m_reveal);
}

void OnboardingFlow::revealWelcomeContent() {
    if (m_welcomeContentVisible || m_reveal != 0)
        return;
    m_reveal = m_clock.callAfter(welcomeRevealDelay, [this] {
        m_reveal = 0;
        m_welcomeContentVisible = true;
        Q_EMIT welcomeContentVisibleChanged();
    });
}

QString OnboardingFlow::onboardingPrimaryTitle() const {
    switch (m_step) {
    case Welcome:
        return QStringLiteral("Get Started");
    case Permissions:
        return QStringLiteral("Continue");
    case ClaudeCLI:
        return m_login.state() == ClaudeLoginService::State::LoggedIn
                   ? QStringLiteral("Continue")
                   : QStringLiteral("Skip Claude");
    case Done:
        break;
    }
    return QStringLiteral("Open Launcher");
}

void OnboardingFlow::advanceOnboardingStep() {
    if (m_step == Done) {
        finishOnboarding();
        return;
    }
    // Cannot run past the enum: Done returned above, so the largest sum is ClaudeCLI's 2 + 1 = 3,
    // Done.
    const Step next = Step(m_step + 1);
    // Before the step is drawn: it and the title read the fresh state.
    if (next == ClaudeCLI)
        m_login.refresh();
    m_step = next;
    Q_EMIT stepChanged();
    Q_EMIT primaryTitleChanged();
}

void OnboardingFlow::finishOnboarding() {
    m_store.updateRecord([](SettingsRecord& record) { record.onboardingCompleted = true; });
    // Last: the host may drop the window and this flow with it.
    if (m_onFinish)
        m_onFinish();
}

} // namespace Orv
