// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Core/Settings/LauncherPanelPosition.h"
#include "Platform/ScreenDescription.h"

#include <QHash>
#include <QList>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <optional>

/// Where the launcher panel goes, as pure functions of the screens. Every
/// rectangle is in y-up global points (see `ScreenDescription`); only the
/// window converts to Qt's coordinates (`Screens::toQt`). Any thread.
namespace Orv::PanelGeometry {

/// The panel's size when no launch option sets one.
inline constexpr QSizeF defaultPanelSize{680, 520};
/// The distance of a fresh panel's top edge below the top of the visible
/// frame when no launch option sets one.
inline constexpr double defaultTopMargin = 200;
/// A panel counts as on screen with this many square points visible, or a
/// quarter of its area when that is less.
inline constexpr double onScreenArea = 19200;

/// The sum over `screens` of the area of `rect` inside each visible frame.
double visibleAreaOnScreens(const QRectF& rect, const QList<ScreenDescription>& screens);

/// Whether enough of `rect` is visible: min(¼ of its area, 19200) square
/// points; an empty rectangle needs nothing.
bool isFrameOnScreen(const QRectF& rect, const QList<ScreenDescription>& screens);

/// The screen whose visible frame holds most of `rect`; on a tie, and when
/// nothing overlaps, the earlier screen. None without screens.
std::optional<ScreenDescription> bestScreenForFrame(const QRectF& rect,
                                                    const QList<ScreenDescription>& screens);

/// The first screen whose frame holds `point` (left and top edges inside,
/// right and bottom outside, as a y-up pointer test has it); else the first
/// (primary) screen; none without screens.
std::optional<ScreenDescription> screenUnderPointer(QPointF point,
                                                    const QList<ScreenDescription>& screens);

/// `rect` moved into `screen`'s visible frame, size kept; a rectangle wider
/// (taller) than the frame goes to its left (bottom) edge.
QRectF clampToVisibleFrame(const QRectF& rect, const ScreenDescription& screen);

/// The rectangle of `size` centred across `screen`'s visible frame with its
/// top `topMargin` below the frame's top. Not rounded.
QRectF centredFrame(const ScreenDescription& screen, QSizeF size, double topMargin);

/// Where a fresh panel goes: on the screen under `pointer`, at the position
/// remembered for that screen (clamped into it, the stored value untouched),
/// else centred; at (0, 0) without screens.
QRectF defaultPanelFrame(const QList<ScreenDescription>& screens, QPointF pointer, QSizeF size,
                         double topMargin, const QHash<QString, LauncherPanelPosition>& positions);

/// Where a panel now at `origin` goes when it is still on screen: `size` at
/// `origin`, clamped into the screen that holds most of it; unclamped
/// without screens.
QRectF fittedPanelFrame(const QList<ScreenDescription>& screens, QPointF origin, QSizeF size);

/// The key under which the panel's position on `screen` is remembered:
/// "display-N" for a monitor with a display number, else
/// "frame-X-Y-WxH" from its frame, each truncated toward zero.
QString screenKey(const ScreenDescription& screen);

/// What remembering the panel at `frame` stores: the key of the screen that
/// holds most of it and the origin clamped into that screen. None when the
/// frame is not on screen or there are no screens.
std::optional<std::pair<QString, LauncherPanelPosition>>
positionToRemember(const QRectF& frame, const QList<ScreenDescription>& screens);

/// How near (inclusive) an edge or centre must come to a guide to snap.
inline constexpr double snapDistance = 16;

/// Where a dragged panel snaps on its screen, and which guides show.
struct PanelSnap {
    /// The panel's origin after the snap, in whole points where it snapped.
    QPointF origin;
    /// The x of the vertical guide (the visible frame's centre), when it snapped.
    std::optional<double> verticalX;
    /// The y of the horizontal guide (the top guide or the middle line).
    std::optional<double> horizontalY;

    friend bool operator==(const PanelSnap&, const PanelSnap&) = default;
};

/// The snap of a panel dragged to `frame` on `screen`: its centre to the
/// visible frame's centre line, and its top edge to the top guide
/// (`topMargin` below the visible top) or else its middle to the middle
/// line, each when within `snapDistance`; snapped coordinates are rounded
/// half away from zero. None when nothing snaps.
std::optional<PanelSnap> snapWhileDragging(const QRectF& frame, const ScreenDescription& screen,
                                           double topMargin);

/// A rounded rectangle of `size` (pixels) and corner `radius` as the
/// horizontal bands of a window shape: one band per row of each corner and
/// one for the straight middle. A pixel belongs to the shape when its centre
/// lies inside the rounded rectangle.
QList<QRect> roundedRectBands(QSize size, int radius);

} // namespace Orv::PanelGeometry
