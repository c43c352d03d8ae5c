// SPDX-License-Identifier: GPL-3.0-or-later
#include "ChatViewer/Window/ChatViewerFrame.h"

#include <algorithm>
#include <cmath>

namespace Orv::ChatViewerFrame {

// Works out the chat viewer window's geometry without keeping state: a kept frame is accepted
// unchanged or refused, a fresh size is fitted to the first screen, and a frame is shifted into a
// rectangle without being resized.
std::optional<QRectF> restorableFrame(const std::optional<QRectF>& kept,
                                      const QList<ScreenDescription>& screens) {
    if (!kept)
        return std::nullopt;
    const QRectF frame = *kept;
    // NaN compares false with everything, so it would pass the size limits below unless refused
    // here.
    for (const double value : {frame.x(), frame.y(), frame.width(), frame.height()}) {
        if (!std::isfinite(value))
            return std::nullopt;
    }
    if (frame.width() < minimumSize.width() || frame.height() < minimumSize.height() ||
        frame.width() > largestSide || frame.height() > largestSide)
        return std::nullopt;
    for (const ScreenDescription& screen : screens) {
        if (screen.frame.intersects(frame))
            return frame;
    }
    return std::nullopt;
}

QSizeF freshSize(const QList<ScreenDescription>& screens, const QMarginsF& decorations) {
    if (screens.isEmpty())
        return defaultSize;
    const QSizeF room = screens.first().visibleFrame.size().shrunkBy(decorations);
    // The minimum is applied last, so it wins over the room: 800 wide gives min(1200, 800) = 800,
    // then 900.
    return {std::max(minimumSize.width(), std::min(defaultSize.width(), room.width())),
            std::max(minimumSize.height(), std::min(defaultSize.height(), room.height()))};
}

QRectF movedInto(const QRectF& frame, const QRectF& room) {
    // The far edge first, then the near one: a frame too large for the room
    // ends with its top-left corner in it.
    const double x = std::max(room.left(), std::min(frame.left(), room.right() - frame.width()));
    // With a room from 0 to 1000, a height of 300 at 900 moves to 700; a height of 1200 gives
    // -200, raised to 0.
    const double y = std::max(room.top(), std::min(frame.top(), room.bottom() - frame.height()));
    return {QPointF(x, y), frame.size()};
}

} // namespace Orv::ChatViewerFrame
