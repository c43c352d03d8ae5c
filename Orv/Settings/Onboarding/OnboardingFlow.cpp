// SPDX-License-Identifier: GPL-3.0-or-later
#include "Settings/Onboarding/OnboardingFlow.h"

#include "Agents/ClaudeLoginService.h"
#include "Core/Settings/SettingsStore.h"

namespace Orv {

OnboardingFlow::OnboardingFlow(SettingsStore& store, ClaudeLoginService& login,
                               std::function<void()> onFinish, QObject* parent)
    : QObject(parent)
    , m_store(store)
    , m_login(login)
    , m_onFinish(std::move(onFinish)) {
    connect(&m_login, &ClaudeLoginService::stateChanged, this, [this] {
        if (m_step == ClaudeCLI)
            Q_EMIT primaryTitleChanged();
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
