// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Settings/SettingsServices.h"

#include <QLatin1String>
#include <QObject>
#include <QSize>

#include <functional>
#include <memory>

class QQmlEngine;
class QQuickView;

namespace Orv {

class ApplicationLauncher;
class ClaudeLoginService;
class Clipboard;
class Clock;
class HotkeySuspender;
class KeyComboTranslator;
class LoginItemService;
class OnboardingClaudeStep;
class OnboardingDoneStep;
class OnboardingFlow;
class PermissionRows;
class PermissionService;
class Screens;
class SettingsStore;
class WindowFrameStore;
class UserEventTime;
class WindowSystem;

/// What the onboarding window is made with. Every reference must outlive the
/// controller.
struct OnboardingServices {
    SettingsStore& settings;
    PermissionService& permissions;
    ClaudeLoginService& login;
    /// Where the window is placed and which kept frame still lies on a screen.
    Screens& screens;
    /// Hands the window the keyboard; tells whether translucency shows.
    WindowSystem& windows;
    /// Keeps the window's frame across runs.
    WindowFrameStore& frames;
    /// Times the welcome step's fade-in.
    Clock& clock;
    /// Readies the window's QML engine before the view loads (the view kit's
    /// services, the palette on the user's theme); none: nothing.
    std::function<void(QQmlEngine& engine)> prepareEngine;
    /// Where the `claude` step's commands are copied to.
    Clipboard& clipboard;
    /// Opens the `claude` tool's set-up page.
    ApplicationLauncher& launcher;
    /// The time of the user's last action, for the page opened.
    const UserEventTime& eventTime;
    /// Names combinations and reads recorded key presses.
    KeyComboTranslator& keyCombos;
    /// The launcher and `claude` hooks rebind the hot keys the done step
    /// changes; the others are not used.
    SettingsCallbacks callbacks;
    /// Releases Orv's hot keys while one is recorded; none: they stay held.
    HotkeySuspender* hotkeySuspender = nullptr;
    /// Whether Orv opens at login; none: the switch stays off.
    LoginItemService* loginItem = nullptr;
};

/// The first-run onboarding window: one decorated top-level window titled
/// "Welcome to Orv" with fixed 720 × 580 content, showing
/// `OnboardingView.qml` of Orv.Settings over an `OnboardingFlow`.
///
/// Made hidden, centred on the first screen, or where it was left in an
/// earlier run when that frame still lies on a screen; every move of the
/// shown window is kept under `frameName`. Closing it only hides it: the
/// controller, the window and its step stay, so showing it again comes back
/// where the user left. Finishing the flow hides it and calls `onFinish`,
/// where the host drops the controller (on a later turn: the finish comes
/// from a button of the window's own view). Main thread only.
class OnboardingWindowController final : public QObject {
    Q_OBJECT

public:
    /// The name the window's frame is kept under.
    static constexpr QLatin1String frameName{"OrvOnboardingWindow"};
    /// The window's content size, in points; it cannot be resized.
    static constexpr QSize contentSize{720, 580};

    /// Builds the hidden window over `services`; `onFinish` runs once the
    /// user finished or skipped the flow.
    OnboardingWindowController(OnboardingServices services, std::function<void()> onFinish,
                               QObject* parent = nullptr);
    ~OnboardingWindowController() override;

    /// The window.
    QQuickView& window() const { return *m_window; }
    /// The flow the view shows.
    OnboardingFlow& flow() const { return *m_flow; }

    /// Shows the window when hidden, raises it and asks the window manager
    /// to hand it the keyboard for the user's action at X server time
    /// `eventTime` (0 when unknown).
    void showWindow(quint32 eventTime);

protected:
    /// Turns the window's close into a hide.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void placeWindow();
    void keepFrame();

    OnboardingServices m_services;
    std::function<void()> m_onFinish;
    OnboardingFlow* m_flow;
    PermissionRows* m_permissionRows;
    OnboardingClaudeStep* m_claudeStep;
    OnboardingDoneStep* m_doneStep;
    // Declared last: its view binds to the flow and the rows, so it goes first.
    std::unique_ptr<QQuickView> m_window;
};

} // namespace Orv
