// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Where the window layout commands put a window: pure functions over y-up
// points (origin at the bottom-left of the main screen); any thread.

#include "Platform/ScreenDescription.h"

#include <QList>
#include <QRectF>

#include <optional>

namespace Orv {

/// The layouts of the frame commands, in the order the launcher lists them.
enum class WindowLayout {
    Maximize,
    Center,
    LeftHalf,
    RightHalf,
    TopHalf,
    BottomHalf,
    TopLeftQuarter,
    TopRightQuarter,
    BottomLeftQuarter,
    BottomRightQuarter,
    LeftThird,
    CenterThird,
    RightThird,
};

/// The frame `layout` gives a window on a screen whose visible frame is
/// `visible`. Fractions of a point are kept. Center is 0.7 of each side,
/// at most 1280 × 800, centred.
QRectF layoutFrame(WindowLayout layout, const QRectF& visible);

/// The first of `screens` whose whole frame holds the centre of
/// `windowFrame` (its left and bottom edges inside, its right and top edges
/// outside); else the main screen, the first of the list; none when there
/// are no screens.
std::optional<ScreenDescription> screenContainingWindow(const QRectF& windowFrame,
                                                        const QList<ScreenDescription>& screens);

/// The frame a window on `screen` gets on the screen `offset` places along
/// `screens` (wrapping around both ways; the list's order, not the screens'
/// arrangement): 0.7 of that screen's visible frame each way, centred, no
/// cap. With fewer than two screens, or `screen` not among them, `screen`'s
/// own visible frame.
QRectF adjacentDisplayFrame(const ScreenDescription& screen,
                            const QList<ScreenDescription>& screens, int offset);

} // namespace Orv
