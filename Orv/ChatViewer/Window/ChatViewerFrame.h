// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/ScreenDescription.h"

#include <QList>
#include <QMarginsF>
#include <QRectF>
#include <QSizeF>

#include <optional>

/// Where the chat viewer window goes, as pure functions of the screens.
/// Frames are in y-up global points (see `ScreenDescription`). Any thread.
namespace Orv::ChatViewerFrame {

/// The name its frame is kept under in the window-frames store.
inline constexpr char storeName[] = "orv.chatViewer";
/// The smallest the window gets.
inline constexpr QSizeF minimumSize{900, 600};
/// The size of a window with no kept frame.
inline constexpr QSizeF defaultSize{1200, 800};
/// Larger than any screen arrangement: a kept frame past it was not made by
/// a person dragging a window.
inline constexpr double largestSide = 100000;

/// `kept` when it may be restored: finite, at least `minimumSize`, no side
/// past `largestSide`, and overlapping some screen's frame. None otherwise
/// (and without screens).
std::optional<QRectF> restorableFrame(const std::optional<QRectF>& kept,
                                      const QList<ScreenDescription>& screens);

/// The size of a window with no kept frame: `defaultSize`, shrunk so that
/// the window with the window manager's `decorations` around it fits the
/// first screen's work area, but never below `minimumSize`.
QSizeF freshSize(const QList<ScreenDescription>& screens, const QMarginsF& decorations = {});

/// `frame` (decorations included) moved the least distance that puts it
/// inside `room`; when it is larger than `room` its top-left corner stays
/// in, so the title bar can still be reached. Both rectangles in one
/// coordinate system with y growing down.
QRectF movedInto(const QRectF& frame, const QRectF& room);

} // namespace Orv::ChatViewerFrame
