// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// How focus mode tells the target's windows from the others, and where it
// centres the target's focused window. Pure functions over y-up points;
// any thread.

#include "Core/Settings/FocusSettings.h"
#include "Platform/AppWindow.h"
#include "Platform/ProcessIdentity.h"
#include "Platform/RunningApp.h"
#include "Platform/ScreenDescription.h"

#include <QHash>
#include <QList>
#include <QRectF>

#include <optional>

namespace Orv {

/// The frame change focus mode made when it centred the target's focused
/// window. Plain value; any thread.
struct FocusWindowPlacement {
    /// The process whose window was centred (its pid and start time, so a
    /// reused pid is never taken for it).
    ProcessIdentity process;
    /// The window's frame before centring.
    QRectF originalFrame;
    /// The frame centring set.
    QRectF appliedFrame;

    friend bool operator==(const FocusWindowPlacement&, const FocusWindowPlacement&) = default;
};

/// The desktop id of each running application by pid, empty for one without
/// a desktop entry; when two report one pid, the first stays.
QHash<qint32, QString> desktopIDsByPid(const QList<RunningApp>& apps);

/// Whether the application holding `pid` is the target of `settings`: it has
/// the stored desktop id, or it holds the stored pid. A stored pid counts
/// only while the application now holding it has the stored desktop id (any
/// application, when none is stored): pids are reused quickly, and one kept
/// across a restart would otherwise name an unrelated program.
bool isFocusTarget(qint32 pid, const FocusSettings& settings,
                   const QHash<qint32, QString>& desktopIDs);

/// `window`'s frame when it counts as a window of the target on screen: on
/// layer 0 to 25, not one of Orv's own (`ownPid`), the target's, and wider
/// and higher than 24 points; tested in that order. Else none.
std::optional<QRectF> focusWindowFrame(const AppWindow& window, const FocusSettings& settings,
                                       const QHash<qint32, QString>& desktopIDs, qint64 ownPid);

/// The running application that holds the stored target pid of `settings`,
/// under the rule of `isFocusTarget`; none when no pid is stored, no
/// application holds it or the one holding it has another desktop id.
std::optional<RunningApp> runningFocusTarget(const FocusSettings& settings,
                                             const QList<RunningApp>& apps);

/// Whether `window` stays above focus mode's glass: every window of `active`
/// (the application the user works in: its pid, or its desktop id where it
/// has one, as one application may run several processes), Orv's own
/// (`ownPid`) and those the window manager keeps above ordinary windows
/// (docks and panels, windows kept above: a layer above 0).
bool staysAboveGlass(const AppWindow& window, const std::optional<RunningApp>& active,
                     qint64 ownPid);

/// The window focus mode's overlays go directly below, as its top-level
/// window (`AppWindow::topLevel`): the lowest in `windows` (front to back)
/// of those that stay above the glass (`staysAboveGlass`). 0 when none of
/// them is listed with a known top-level: the overlays then go above all.
quint32 overlaySibling(const QList<AppWindow>& windows, const std::optional<RunningApp>& active,
                       qint64 ownPid);

/// The first of `screens` whose frame holds `frame`'s centre; else the main
/// screen, the first of the list (Orv's own panel holds the keyboard while
/// focus mode is entered, so the screen of the active window would be
/// Orv's); none when there are no screens.
std::optional<ScreenDescription> screenForFrame(const QRectF& frame,
                                                const QList<ScreenDescription>& screens);

/// Where centring moves a window whose frame is `frame`: the same size,
/// centred in its screen's visible frame inset by 24 points. None when the
/// window does not fit that area, or when its centre is within 80 points of
/// the target's and the visible frame wholly holds it (it is left alone).
std::optional<QRectF> centeredFrame(const QRectF& frame, const QList<ScreenDescription>& screens);

/// Whether the origins and sizes of `a` and `b` each differ by at most
/// `tolerance` (inclusive).
bool rectsNearlyEqual(const QRectF& a, const QRectF& b, qreal tolerance);

} // namespace Orv
