// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Core/Async/Clock.h"
#include "Windows/Focus/FocusTarget.h"
#include "Windows/Focus/FocusTargetWindows.h"

#include <QList>
#include <QObject>
#include <QRectF>

#include <chrono>
#include <functional>
#include <optional>

namespace Orv {

class AppWindows;
class FocusPanels;
class RunningApps;
class Screens;
class SettingsStore;
class UserEventTime;
struct FocusSettings;
struct SettingsRecord;

/// The engine of focus mode: keeps one application (the target) in front
/// while panels cover every screen, turns the mode on and off, tunes its
/// looks, and centres the target's focused window on entry when asked.
///
/// The mode's persistent state lives in the `focus` field of the settings
/// record, written only here and only when it changes. While the mode is on
/// a refresh runs about three times a second, and on every application
/// activation, termination and screen change: the panels show while the
/// target has a window on screen and go while it has none.
///
/// One per run, made by the composition root. Main thread only.
class FocusController final : public QObject {
    Q_OBJECT
public:
    /// What the controller works with; every reference must outlive it.
    struct Services {
        /// The settings the mode is stored in.
        SettingsStore& settings;
        /// The running applications: the target's desktop id, its activation.
        RunningApps& runningApps;
        /// The windows on screen, the frontmost application, window moves.
        AppWindows& appWindows;
        /// The screens the panels cover.
        Screens& screens;
        /// The time of the user's last key press, for the activation.
        const UserEventTime& eventTime;
        /// Times the refresh timer.
        Clock& clock;
        /// The panels over the screens.
        FocusPanels& panels;
        /// Orv's own process id: its windows never count as the target's.
        qint64 ownPid = 0;
    };

    /// How often the refresh timer fires.
    static constexpr std::chrono::milliseconds refreshInterval{350};

    explicit FocusController(Services services, QObject* parent = nullptr);
    ~FocusController() override;

    /// The settings store the mode's values are read from.
    SettingsStore& settings() const { return m_services.settings; }

    /// Enters focus mode for the frontmost application other than Orv.
    /// False, changing nothing, when there is none or it has no name.
    bool focusFrontmostApp();
    /// Turns focus mode on for `target`: stores it, centres its focused
    /// window when that is asked for, shows the panels, starts the refresh
    /// timer when none runs and activates the target with all its windows.
    void enterFocus(const FocusTarget& target);
    /// Turns focus mode off: puts a centred window back when allowed,
    /// clears the target, stops the timer and retires the panels.
    void disableFocus();
    /// Brings the panels in line with the settings and the target's windows.
    void refresh();
    /// Refreshes on every application activation, termination and screen
    /// change from now on; connects once however often it is called.
    void startObserving();
    /// Starts the refresh timer when none runs (entering focus mode does it
    /// itself; the launch does it for a mode that was on).
    void startRefreshTimer();
    /// The launch's start: observes from now on and, when the settings say
    /// focus mode is on, brings it back for its stored target (a refresh and
    /// the timer), without activating it, centring a window or writing the
    /// settings.
    void resumeAtLaunch();
    /// Whether the refresh timer runs.
    bool isRefreshTimerRunning() const { return m_refreshTimer != 0; }
    /// Starts a refresh on a later turn: the timer's and observers' action.
    void scheduleFocusRefreshTick();

    /// Store the look's strengths, limited to 0…0.5, 0…1, 0…0.5 and 0…0.4,
    /// then refresh, also when the value was already stored.
    void setDimOpacity(double value);
    void setBlurOpacity(double value);
    void setWashOpacity(double value);
    void setGrainOpacity(double value);
    /// Stores whether entering focus mode centres the focused window; takes
    /// effect at the next entry.
    void setCenterFocusedWindow(bool enabled);

    /// The frames of the target's windows on screen under `settings`, front
    /// to back; empty when it has none (or the window list is unreadable).
    QList<QRectF> onScreenWindowFrames(const FocusSettings& settings) const;

    /// The move centring made and that leaving may undo; none until a
    /// centring move succeeded.
    const std::optional<FocusWindowPlacement>& centeredWindowPlacement() const {
        return m_centeredWindowPlacement;
    }

private:
    const FocusSettings& focusSettings() const;
    void updateFocusSettings(const std::function<void(FocusSettings&)>& change);
    void setOpacity(double FocusSettings::*field, double value, double ceiling);
    void centerFocusedWindowIfEnabled();
    void restoreCenteredWindowFrame();
    void activateStoredTarget();
    void scheduleNextTick();
    void stopRefreshTimer();

    Services m_services;
    std::optional<FocusWindowPlacement> m_centeredWindowPlacement;
    // Counts entries and exits: a centring move that answers after a newer
    // one was made remembers nothing.
    quint64 m_placementGeneration = 0;
    // The pending tick of the refresh timer; 0 when it does not run. A tick
    // re-arms it, so it repeats until stopped.
    Clock::TimerId m_refreshTimer = 0;
    bool m_observing = false;
};

} // namespace Orv
