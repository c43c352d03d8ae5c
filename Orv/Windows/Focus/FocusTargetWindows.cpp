// SPDX-License-Identifier: GPL-3.0-or-later
#include "Windows/Focus/FocusTargetWindows.h"

#include <QLineF>

#include <cmath>

namespace Orv {

namespace {

// Ordinary windows sit on layer 0; floating ones up to 25 still count.
constexpr int highestTargetLayer = 25;
// Slivers (a collapsed helper window) are not a window to show.
constexpr qreal smallestTargetSide = 24;
// Centring keeps this much of the visible frame free on every side.
constexpr qreal centringInset = 24;
// A window this close to the centre already counts as centred.
constexpr qreal centredDistance = 80;

// Whether `rect` holds `point`, its right and top edges excluded.
bool holds(const QRectF& rect, QPointF point) {
    // Leaving out two edges gives a point on the border of adjoining screens to one of them: with
    // frames spanning x 0 to 1920 and 1920 to 3840, a centre at x = 1920 belongs to the second
    // alone.
    return point.x() >= rect.left() && point.x() < rect.right() && point.y() >= rect.top() &&
           point.y() < rect.bottom();
}

} // namespace

QHash<qint32, QString> desktopIDsByPid(const QList<RunningApp>& apps) {
    QHash<qint32, QString> desktopIDs;
    desktopIDs.reserve(apps.size());
    for (const RunningApp& app : apps) {
        // `QHash::insert` replaces the value of a key already present, so without this check the
        // last application listed under a pid would win.
        if (!desktopIDs.contains(app.pid))
            desktopIDs.insert(app.pid, app.desktopID);
    }
    return desktopIDs;
}

bool isFocusTarget(qint32 pid, const FocusSettings& settings,
                   const QHash<qint32, QString>& desktopIDs) {
    // A pid no running application holds is refused here, even when it equals the stored one.
    const auto holder = desktopIDs.constFind(pid);
    if (holder == desktopIDs.cend())
        return false;
    // An unset optional equals no value, so this is false when no pid is stored; with no desktop
    // id stored either, nothing is the target.
    const bool holdsStoredPid = settings.targetProcessIdentifier == pid;
    if (!settings.targetBundleIdentifier)
        return holdsStoredPid;
    // An application without a desktop id matches a stored one only
    // through the stored pid.
    return *holder == *settings.targetBundleIdentifier && (!holder->isEmpty() || holdsStoredPid);
}

std::optional<QRectF> focusWindowFrame(const AppWindow& window, const FocusSettings& settings,
                                       const QHash<qint32, QString>& desktopIDs, qint64 ownPid) {
    if (window.layer < 0 || window.layer > highestTargetLayer)
        return std::nullopt;
    if (window.pid == ownPid)
        return std::nullopt;
    if (!isFocusTarget(window.pid, settings, desktopIDs))
        return std::nullopt;
    // A side of exactly 24 already fails: 300 by 24 gives none, 300 by 25 gives the frame.
    if (window.frame.width() <= smallestTargetSide || window.frame.height() <= smallestTargetSide)
        return std::nullopt;
    return window.frame;
}

std::optional<RunningApp> runningFocusTarget(const FocusSettings& settings,
                                             const QList<RunningApp>& apps) {
    if (!settings.targetProcessIdentifier)
        return std::nullopt;
    // Searches by pid alone: another process that shares just the stored desktop id passes
    // `isFocusTarget` but is not returned here.
    for (const RunningApp& app : apps) {
        if (app.pid != *settings.targetProcessIdentifier)
            continue;
        // The first listed holder decides, as in `desktopIDsByPid`.
        if (settings.targetBundleIdentifier && app.desktopID != *settings.targetBundleIdentifier)
            return std::nullopt;
        return app;
    }
    return std::nullopt;
}

std::optional<ScreenDescription> screenForFrame(const QRectF& frame,
                                                const QList<ScreenDescription>& screens) {
    for (const ScreenDescription& screen : screens) {
        if (holds(screen.frame, frame.center()))
            return screen;
    }
    if (screens.isEmpty())
        return std::nullopt;
    return screens.first();
}

std::optional<QRectF> centeredFrame(const QRectF& frame, const QList<ScreenDescription>& screens) {
    const std::optional<ScreenDescription> screen = screenForFrame(frame, screens);
    if (!screen)
        return std::nullopt;
    // A visible frame of 1920 by 1040 leaves an area of 1872 by 992; a window of just that size
    // still fits, one 1880 wide does not.
    const QRectF area =
        screen->visibleFrame.adjusted(centringInset, centringInset, -centringInset, -centringInset);
    if (area.width() < frame.width() || area.height() < frame.height())
        return std::nullopt;
    QRectF target(QPointF(), frame.size());
    target.moveCenter(area.center());
    // Straight-line distance between the centres: 48 points across and 64 up make exactly 80,
    // which is not far.
    const bool farFromCentre = QLineF(frame.center(), target.center()).length() > centredDistance;
    // A window near the centre is still moved when part of it lies outside the visible frame: one
    // 1872 wide in a frame of 1920, 60 points off centre, sticks out by 36.
    if (!farFromCentre && screen->visibleFrame.contains(frame))
        return std::nullopt;
    return target;
}

// Sizes are compared, not the far edges, so these can differ by twice the tolerance: at 2, an
// origin and a width each 2 larger put the right edges 4 apart.
bool rectsNearlyEqual(const QRectF& a, const QRectF& b, qreal tolerance) {
    return std::abs(a.x() - b.x()) <= tolerance && std::abs(a.y() - b.y()) <= tolerance &&
           std::abs(a.width() - b.width()) <= tolerance &&
           std::abs(a.height() - b.height()) <= tolerance;
}

bool staysAboveGlass(const AppWindow& window, const std::optional<RunningApp>& active,
                     qint64 ownPid) {
    if (window.layer > 0 || window.pid == ownPid)
        return true;
    // The check for an empty desktop id keeps two unrelated applications without one from matching
    // each other.
    return active && (window.pid == active->pid ||
                      (!active->desktopID.isEmpty() && window.desktopID == active->desktopID));
}

quint32 overlaySibling(const QList<AppWindow>& windows, const std::optional<RunningApp>& active,
                       qint64 ownPid) {
    // Walks from the back, so the first match is the lowest; one whose top-level is unknown (0) is
    // passed over for the next one up.
    for (auto it = windows.crbegin(); it != windows.crend(); ++it) {
        if (it->topLevel != 0 && staysAboveGlass(*it, active, ownPid))
            return it->topLevel;
    }
    return 0;
}

} // namespace Orv
