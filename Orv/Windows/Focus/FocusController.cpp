// SPDX-License-Identifier: GPL-3.0-or-later
#include "Windows/Focus/FocusController.h"

#include "Core/Async/Async.h"
#include "Core/Settings/SettingsStore.h"
#include "Platform/AppWindows.h"
#include "Platform/RunningApps.h"
#include "Platform/Screens.h"
#include "Platform/UserEventTime.h"
#include "Windows/Focus/FocusPanels.h"

#include <QPointer>

#include <algorithm>
#include <utility>

namespace Orv {

namespace {

// A window dragged by at most this much since centring still goes back.
constexpr qreal restoreTolerance = 3;

// The rule for a strength: at or below 0 (or not a number) it is 0, else at
// most `ceiling`.
double limited(double value, double ceiling) {
    return value > 0 ? std::min(value, ceiling) : 0.0;
}

// Moves `window` of `placement.process` to the applied frame and hands the
// placement to `remember` once the window manager shows it there.
QCoro::Task<> moveToCentre(AppWindows& windows, quint32 window, FocusWindowPlacement placement,
                           std::function<void(const FocusWindowPlacement&)> remember) {
    const FrameOutcome outcome =
        co_await windows.setFrame(window, placement.process, placement.appliedFrame, false);
    if (outcome.succeeded())
        remember(placement);
}

} // namespace

FocusController::FocusController(Services services, QObject* parent)
    : QObject(parent)
    , m_services(services) {}

FocusController::~FocusController() {
    stopRefreshTimer();
}

const FocusSettings& FocusController::focusSettings() const {
    return m_services.settings.record().focus;
}

void FocusController::updateFocusSettings(const std::function<void(FocusSettings&)>& change) {
    m_services.settings.updateRecord([&change](SettingsRecord& record) { change(record.focus); });
}

bool FocusController::focusFrontmostApp() {
    const std::optional<RunningApp> app = m_services.appWindows.frontmostApp();
    if (!app || app->pid == m_services.ownPid || app->name.isEmpty())
        return false;
    FocusTarget target;
    if (!app->desktopID.isEmpty())
        target.bundleIdentifier = app->desktopID;
    target.processIdentifier = app->pid;
    target.name = app->name;
    enterFocus(target);
    return true;
}

void FocusController::enterFocus(const FocusTarget& target) {
    updateFocusSettings([&target](FocusSettings& focus) {
        focus.enabled = true;
        focus.targetBundleIdentifier = target.bundleIdentifier;
        focus.targetProcessIdentifier = target.processIdentifier;
        focus.targetName = target.name;
    });
    centerFocusedWindowIfEnabled();
    refresh();
    startRefreshTimer();
    // After the panels: activating raises the target's windows above them.
    activateStoredTarget();
}

void FocusController::disableFocus() {
    restoreCenteredWindowFrame();
    updateFocusSettings([](FocusSettings& focus) {
        focus.enabled = false;
        focus.targetBundleIdentifier.reset();
        focus.targetProcessIdentifier.reset();
        focus.targetName.reset();
    });
    stopRefreshTimer();
    m_services.panels.tearDown();
}

void FocusController::refresh() {
    const FocusSettings& focus = focusSettings();
    if (!focus.enabled || onScreenWindowFrames(focus).isEmpty()) {
        m_services.panels.tearDown();
        return;
    }
    m_services.panels.apply(m_services.screens.screens(), focus);
}

void FocusController::startObserving() {
    if (m_observing)
        return;
    m_observing = true;
    connect(&m_services.appWindows, &AppWindows::applicationActivated, this,
            &FocusController::scheduleFocusRefreshTick);
    connect(&m_services.appWindows, &AppWindows::applicationTerminated, this,
            &FocusController::scheduleFocusRefreshTick);
    connect(&m_services.screens, &Screens::screensChanged, this,
            &FocusController::scheduleFocusRefreshTick);
}

void FocusController::resumeAtLaunch() {
    startObserving();
    if (!m_services.settings.record().focus.enabled)
        return;
    refresh();
    startRefreshTimer();
}

void FocusController::startRefreshTimer() {
    if (m_refreshTimer == 0)
        scheduleNextTick();
}

void FocusController::scheduleNextTick() {
    // A callback on the clock rather than a task sleeping in a loop: a sleep
    // still pending when the program ends would never resume and its frame
    // would leak.
    m_refreshTimer = m_services.clock.callAfter(refreshInterval, [this] {
        scheduleNextTick();
        scheduleFocusRefreshTick();
    });
}

void FocusController::stopRefreshTimer() {
    if (m_refreshTimer != 0)
        m_services.clock.cancel(std::exchange(m_refreshTimer, 0));
}

void FocusController::scheduleFocusRefreshTick() {
    // Never inside the timer's or a signal's callback: a later turn refreshes.
    startTask([self = QPointer(this)](CancellationToken) -> QCoro::Task<> {
        if (self)
            self->refresh();
        co_return;
    });
}

void FocusController::setDimOpacity(double value) {
    setOpacity(&FocusSettings::dimOpacity, value, 0.5);
}

void FocusController::setBlurOpacity(double value) {
    setOpacity(&FocusSettings::blurOpacity, value, 1.0);
}

void FocusController::setWashOpacity(double value) {
    setOpacity(&FocusSettings::washOpacity, value, 0.5);
}

void FocusController::setGrainOpacity(double value) {
    setOpacity(&FocusSettings::grainOpacity, value, 0.4);
}

void FocusController::setOpacity(double FocusSettings::*field, double value, double ceiling) {
    updateFocusSettings(
        [field, stored = limited(value, ceiling)](FocusSettings& focus) { focus.*field = stored; });
    refresh();
}

void FocusController::setCenterFocusedWindow(bool enabled) {
    updateFocusSettings([enabled](FocusSettings& focus) { focus.centerFocusedWindow = enabled; });
}

QList<QRectF> FocusController::onScreenWindowFrames(const FocusSettings& settings) const {
    const QList<AppWindow> windows = m_services.appWindows.windows();
    QList<QRectF> frames;
    if (windows.isEmpty())
        return frames;
    const QHash<qint32, QString> desktopIDs = desktopIDsByPid(m_services.runningApps.runningApps());
    for (const AppWindow& window : windows) {
        if (const auto frame = focusWindowFrame(window, settings, desktopIDs, m_services.ownPid))
            frames.append(*frame);
    }
    return frames;
}

void FocusController::centerFocusedWindowIfEnabled() {
    // An earlier centred window stays where it is; its placement is forgotten.
    m_centeredWindowPlacement.reset();
    const quint64 generation = ++m_placementGeneration;
    const FocusSettings& focus = focusSettings();
    if (!focus.targetProcessIdentifier || !focus.centerFocusedWindow)
        return;
    const std::optional<RunningApp> app =
        runningFocusTarget(focus, m_services.runningApps.runningApps());
    if (!app)
        return;
    const std::optional<AppWindow> window = m_services.appWindows.focusedWindow(app->identity());
    if (!window)
        return;
    const std::optional<QRectF> target = centeredFrame(window->frame, m_services.screens.screens());
    if (!target)
        return;
    const QPointer<FocusController> self(this);
    moveToCentre(m_services.appWindows, window->id,
                 FocusWindowPlacement{app->identity(), window->frame, *target},
                 [self, generation](const FocusWindowPlacement& placement) {
                     // A move answered after a newer entry or an exit is not
                     // remembered: leaving must not undo a stale placement.
                     if (self && self->m_placementGeneration == generation)
                         self->m_centeredWindowPlacement = placement;
                 });
}

void FocusController::restoreCenteredWindowFrame() {
    ++m_placementGeneration;
    const std::optional<FocusWindowPlacement> placement =
        std::exchange(m_centeredWindowPlacement, std::nullopt);
    if (!placement || !focusSettings().restoreWindowFrameOnExit)
        return;
    const std::optional<AppWindow> window = m_services.appWindows.focusedWindow(placement->process);
    // Moved or resized by the user since, or another window has the focus: it stays.
    if (!window || !rectsNearlyEqual(placement->appliedFrame, window->frame, restoreTolerance))
        return;
    // Its answer changes nothing here.
    m_services.appWindows.setFrame(window->id, placement->process, placement->originalFrame, true);
}

void FocusController::activateStoredTarget() {
    if (const auto app = runningFocusTarget(focusSettings(), m_services.runningApps.runningApps()))
        m_services.runningApps.activate(app->identity(), m_services.eventTime.lastUserEventTime());
}

} // namespace Orv
