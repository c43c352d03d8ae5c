// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Core/Async/Clock.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>

namespace Orv {

class ClaudeLoginService;
class SettingsStore;

/// The first-run walk through Orv's set-up, one step at a time in a fixed
/// order with no way back: welcome, the permissions, the `claude` tool, and
/// the hot keys with opening at login. The onboarding view binds to it; the
/// primary button always moves on, and "Skip for now" (on every step but the
/// last) finishes at once. The flow itself saves nothing but
/// `onboardingCompleted`. Main thread only.
class OnboardingFlow final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the onboarding window")

    /// The step shown.
    Q_PROPERTY(Step step READ step NOTIFY stepChanged)
    /// The primary button's title for the step shown.
    Q_PROPERTY(QString primaryTitle READ onboardingPrimaryTitle NOTIFY primaryTitleChanged)
    /// Whether the step shown offers "Skip for now" (every step but done).
    Q_PROPERTY(bool offersSkip READ offersSkip NOTIFY stepChanged)
    /// How many steps there are (the footer's dots).
    Q_PROPERTY(int stepCount READ stepCount CONSTANT)
    /// Whether the welcome step's texts are shown: false until
    /// `revealWelcomeContent` has waited its moment.
    Q_PROPERTY(
        bool welcomeContentVisible READ welcomeContentVisible NOTIFY welcomeContentVisibleChanged)

public:
    /// The steps in their order; the raw values are the dots' indexes.
    enum Step { Welcome = 0, Permissions = 1, ClaudeCLI = 2, Done = 3 };
    Q_ENUM(Step)

    /// How long the welcome step waits, once on screen, before its texts
    /// fade in.
    static constexpr std::chrono::milliseconds welcomeRevealDelay{100};

    /// A flow at `Welcome` over the shared settings and the `claude` login
    /// service; the welcome step's texts wait on `clock`. All three must
    /// outlive the flow. `onFinish` runs once the flow is finished; it may
    /// destroy the flow.
    OnboardingFlow(SettingsStore& store, ClaudeLoginService& login, Clock& clock,
                   std::function<void()> onFinish, QObject* parent = nullptr);
    ~OnboardingFlow() override;

    /// See the property.
    Step step() const { return m_step; }
    /// "Get Started"; "Continue"; on the `claude` step "Continue" when it is
    /// logged in, else "Skip Claude"; "Open Launcher".
    QString onboardingPrimaryTitle() const;
    /// See the property.
    bool offersSkip() const { return m_step != Done; }
    /// See the property.
    static constexpr int stepCount() { return Done + 1; }
    /// See the property.
    bool welcomeContentVisible() const { return m_welcomeContentVisible; }

    /// The welcome step came on screen: its texts show `welcomeRevealDelay`
    /// later (the view fades them in). Once shown they stay; calling again
    /// meanwhile does not restart the wait.
    Q_INVOKABLE void revealWelcomeContent();

    /// The primary button: the next step, or finishing on the last one.
    /// Entering the `claude` step refreshes its login state first, so the
    /// step and the title start from a fresh state.
    Q_INVOKABLE void advanceOnboardingStep();
    /// "Skip for now", and the last step's primary button: marks onboarding
    /// completed (written only when it was not yet), then calls `onFinish`.
    Q_INVOKABLE void finishOnboarding();

Q_SIGNALS:
    /// `step` changed.
    void stepChanged();
    /// `primaryTitle` changed.
    void primaryTitleChanged();
    /// `welcomeContentVisible` changed.
    void welcomeContentVisibleChanged();

private:
    SettingsStore& m_store;
    ClaudeLoginService& m_login;
    Clock& m_clock;
    std::function<void()> m_onFinish;
    Step m_step = Welcome;
    bool m_welcomeContentVisible = false;
    Clock::TimerId m_reveal = 0;
};

} // namespace Orv
