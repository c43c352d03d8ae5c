// SPDX-License-Identifier: GPL-3.0-or-later
#include "Windows/Layout/WindowLayout.h"

#include <algorithm>

namespace Orv {

namespace {

// `size` centred in `area`.
QRectF centred(const QRectF& area, QSizeF size) {
    // Half of `size` is taken off the centre on each axis. For 700 × 560 in an area at (0, 0) of
    // 1000 × 800 the corner is (500 - 350, 400 - 280) = (150, 120).
    return QRectF(area.center().x() - size.width() / 2, area.center().y() - size.height() / 2,
                  size.width(), size.height());
}

} // namespace

// The y axis points up, so `y` is the bottom edge of the screen: the top layouts start at `midY`,
// the bottom ones at `y`.
QRectF layoutFrame(WindowLayout layout, const QRectF& visible) {
    const qreal x = visible.x();
    const qreal y = visible.y();
    const qreal w = visible.width();
    const qreal h = visible.height();
    const qreal midX = x + w / 2;
    const qreal midY = y + h / 2;
    switch (layout) {
    case WindowLayout::Maximize:
        return visible;
    case WindowLayout::Center:
        // Each side is capped on its own. A 1440 × 900 area gives 1008 × 630; a 2560 × 1440 one
        // would give 1792 × 1008 and is held to 1280 × 800.
        return centred(visible, QSizeF(std::min(1280.0, 0.7 * w), std::min(800.0, 0.7 * h)));
    case WindowLayout::LeftHalf:
        return QRectF(x, y, w / 2, h);
    case WindowLayout::RightHalf:
        return QRectF(midX, y, w / 2, h);
    case WindowLayout::TopHalf:
        return QRectF(x, midY, w, h / 2);
    case WindowLayout::BottomHalf:
        return QRectF(x, y, w, h / 2);
    case WindowLayout::TopLeftQuarter:
        return QRectF(x, midY, w / 2, h / 2);
    case WindowLayout::TopRightQuarter:
        return QRectF(midX, midY, w / 2, h / 2);
    case WindowLayout::BottomLeftQuarter:
        return QRectF(x, y, w / 2, h / 2);
    case WindowLayout::BottomRightQuarter:
        return QRectF(midX, y, w / 2, h / 2);
    case WindowLayout::LeftThird:
        return QRectF(x, y, w / 3, h);
    case WindowLayout::CenterThird:
        return QRectF(x + w / 3, y, w / 3, h);
    case WindowLayout::RightThird:
        return QRectF(x + (w + w) / 3, y, w / 3, h);
    }
    // Reached only by a value that is none of the enumerators.
    return visible;
}

std::optional<ScreenDescription> screenContainingWindow(const QRectF& windowFrame,
                                                        const QList<ScreenDescription>& screens) {
    if (screens.isEmpty())
        return std::nullopt;
    const QPointF centre = windowFrame.center();
    for (const ScreenDescription& screen : screens) {
        const QRectF& frame = screen.frame;
        // `QRectF::contains` would count both edges. Here a centre at x = 1920 between screens
        // spanning 0 to 1920 and 1920 to 3840 belongs to the second alone.
        if (centre.x() >= frame.left() && centre.x() < frame.right() && centre.y() >= frame.top() &&
            centre.y() < frame.bottom())
            return screen;
    }
    return screens.constFirst();
}

QRectF adjacentDisplayFrame(const ScreenDescription& screen,
                            const QList<ScreenDescription>& screens, int offset) {
    const qsizetype count = screens.size();
    const qsizetype index = screens.indexOf(screen);
    // This also keeps an empty list away from the division by `count` below, and the -1 of a
    // failed `indexOf` away from the sum.
    if (count < 2 || index < 0)
        return screen.visibleFrame;
    // The remainder keeps the sign of its left side in C++, hence the second step: index 0, offset
    // -1 and three screens give -1, then 2, the last screen.
    const qsizetype target = ((index + offset) % count + count) % count;
    const QRectF& visible = screens.at(target).visibleFrame;
    return centred(visible, visible.size() * 0.7);
}

} // namespace Orv
