// SPDX-License-Identifier: GPL-3.0-or-later
#include "Shell/Panel/PanelGeometry.h"

#include <algorithm>
#include <cmath>

namespace Orv::PanelGeometry {

namespace {

// Works out where the panel goes, from plain rectangles and screen descriptions and without
// keeping any state. Coordinates are y-up, so QRectF's bottom() is the upper edge on the screen
// and top() the lower one. Overlap with the visible frames decides which screen a rectangle
// belongs to and whether it counts as on screen; clamping, centring and snapping then work within
// that one screen. The rounded-rectangle bands at the end are separate and use integer rows
// counted from 0.
double overlapArea(const QRectF& rect, const QRectF& visibleFrame) {
    const QRectF overlap = rect.intersected(visibleFrame);
    return overlap.isEmpty() ? 0 : overlap.width() * overlap.height();
}

// Drops the fraction towards zero, so -1279.5 becomes "-1279".
QString truncated(double value) {
    return QString::number(qint64(std::trunc(value)));
}

} // namespace

// Areas are added per screen, so a part covered by two overlapping visible frames counts twice.
double visibleAreaOnScreens(const QRectF& rect, const QList<ScreenDescription>& screens) {
    double area = 0;
    for (const ScreenDescription& screen : screens)
        area += overlapArea(rect, screen.visibleFrame);
    return area;
}

bool isFrameOnScreen(const QRectF& rect, const QList<ScreenDescription>& screens) {
    // A quarter of the rectangle is enough, or onScreenArea if that is less. For 680 by 520 the
    // quarter is 88400. An empty rectangle requires 0 and so passes even without screens.
    const double required =
        rect.isEmpty() ? 0 : std::min(0.25 * rect.width() * rect.height(), onScreenArea);
    return visibleAreaOnScreens(rect, screens) >= required;
}

std::optional<ScreenDescription> bestScreenForFrame(const QRectF& rect,
                                                    const QList<ScreenDescription>& screens) {
    if (screens.isEmpty())
        return std::nullopt;
    qsizetype best = 0;
    double bestOverlap = overlapArea(rect, screens[0].visibleFrame);
    for (qsizetype i = 1; i < screens.size(); ++i) {
        const double overlap = overlapArea(rect, screens[i].visibleFrame);
        // The strict comparison lets the earlier screen win a tie, so a rectangle that touches no
        // screen gets the first one.
        if (overlap > bestOverlap) {
            best = i;
            bestOverlap = overlap;
        }
    }
    return screens[best];
}

std::optional<ScreenDescription> screenUnderPointer(QPointF point,
                                                    const QList<ScreenDescription>& screens) {
    for (const ScreenDescription& screen : screens) {
        const QRectF& f = screen.frame;
        // y-up: the top row of pixels lies just below maxY, the bottom edge
        // belongs to the screen below.
        if (point.x() >= f.left() && point.x() < f.right() && point.y() > f.top() &&
            point.y() <= f.bottom())
            return screen;
    }
    // A pointer outside every screen falls back to the first screen.
    if (screens.isEmpty())
        return std::nullopt;
    return screens.first();
}

QRectF clampToVisibleFrame(const QRectF& rect, const ScreenDescription& screen) {
    const QRectF& v = screen.visibleFrame;
    // QRectF's top() is the smaller y, which is the bottom edge in y-up terms.
    const double x =
        std::min(std::max(v.left(), v.right() - rect.width()), std::max(v.left(), rect.x()));
    // With a visible frame from 0 to 1000 and a height of 520, the highest y is 480: 700 becomes
    // 480 and -50 becomes 0. A height of 1200 makes both limits 0, so an oversized panel lines up
    // with the lower edge and sticks out at the top.
    const double y =
        std::min(std::max(v.top(), v.bottom() - rect.height()), std::max(v.top(), rect.y()));
    return {x, y, rect.width(), rect.height()};
}

QRectF centredFrame(const ScreenDescription& screen, QSizeF size, double topMargin) {
    const QRectF& v = screen.visibleFrame;
    // For a visible frame of 1920 by 1040 at the origin, a 680 by 520 panel and a margin of 200, x
    // is 960 - 340 = 620 and y is 1040 - 520 - 200 = 320. The result is not clamped.
    return {v.center().x() - size.width() / 2, v.bottom() - size.height() - topMargin, size.width(),
            size.height()};
}

QRectF defaultPanelFrame(const QList<ScreenDescription>& screens, QPointF pointer, QSizeF size,
                         double topMargin, const QHash<QString, LauncherPanelPosition>& positions) {
    const auto screen = screenUnderPointer(pointer, screens);
    if (!screen)
        return {QPointF(0, 0), size};
    const auto remembered = positions.constFind(screenKey(*screen));
    // The visible area may have changed since the position was stored, so it is clamped again.
    if (remembered != positions.cend())
        return clampToVisibleFrame({QPointF(remembered->x, remembered->y), size}, *screen);
    return centredFrame(*screen, size, topMargin);
}

QRectF fittedPanelFrame(const QList<ScreenDescription>& screens, QPointF origin, QSizeF size) {
    const QRectF rect(origin, size);
    const auto screen = bestScreenForFrame(rect, screens);
    // A rectangle off every screen is pulled onto the first one; without screens it is returned
    // unchanged.
    return screen ? clampToVisibleFrame(rect, *screen) : rect;
}

QString screenKey(const ScreenDescription& screen) {
    if (screen.displayNumber)
        return QStringLiteral("display-") + QString::number(*screen.displayNumber);
    const QRectF& f = screen.frame;
    // Gives for example "frame-0-0-1920x1080". These keys index the stored positions, so a changed
    // format would no longer find existing entries.
    return QStringLiteral("frame-") + truncated(f.x()) + QLatin1Char('-') + truncated(f.y()) +
           QLatin1Char('-') + truncated(f.width()) + QLatin1Char('x') + truncated(f.height());
}

std::optional<std::pair<QString, LauncherPanelPosition>>
positionToRemember(const QRectF& frame, const QList<ScreenDescription>& screens) {
    if (!isFrameOnScreen(frame, screens))
        return std::nullopt;
    const auto screen = bestScreenForFrame(frame, screens);
    // An empty frame passes the check above even when there are no screens.
    if (!screen)
        return std::nullopt;
    const QRectF clamped = clampToVisibleFrame(frame, *screen);
    return std::pair{screenKey(*screen), LauncherPanelPosition{clamped.x(), clamped.y()}};
}

std::optional<PanelSnap> snapWhileDragging(const QRectF& frame, const ScreenDescription& screen,
                                           double topMargin) {
    const QRectF& v = screen.visibleFrame;
    const double centreX = v.center().x();
    const double topGuide = v.bottom() - topMargin;
    const double middleY = v.center().y();
    PanelSnap snap{frame.topLeft(), std::nullopt, std::nullopt};
    // std::round rounds halves away from zero.
    if (std::abs(frame.center().x() - centreX) <= snapDistance) {
        // Only the panel's origin is rounded, not the guide: with a centre of 682.5 and a width of
        // 680, x goes from 342.5 to 343 while the guide stays at 682.5.
        snap.origin.setX(std::round(centreX - frame.width() / 2));
        snap.verticalX = centreX;
    }
    // The top guide is tried first and wins when the middle is within reach too.
    if (std::abs(frame.bottom() - topGuide) <= snapDistance) {
        snap.origin.setY(std::round(topGuide - frame.height()));
        snap.horizontalY = topGuide;
    } else if (std::abs(frame.center().y() - middleY) <= snapDistance) {
        snap.origin.setY(std::round(middleY - frame.height() / 2));
        snap.horizontalY = middleY;
    }
    if (!snap.verticalX && !snap.horizontalY)
        return std::nullopt;
    return snap;
}

QList<QRect> roundedRectBands(QSize size, int radius) {
    const int w = size.width();
    const int h = size.height();
    if (w <= 0 || h <= 0)
        return {};
    // Limiting the radius to half the shorter side keeps the top and bottom corner rows from
    // overlapping.
    const int r = std::clamp(radius, 0, std::min(w, h) / 2);
    // How far row `row` (0 = the outermost) of a corner is indented.
    const auto inset = [r](int row) {
        // Measured at the middle of the row. For a radius of 4, row 0 has dy 3.5 and dx about
        // 1.94, so the inset is ceil(1.56) = 2; the next rows give 1, 0 and 0.
        const double dy = r - (row + 0.5);
        const double dx = std::sqrt(std::max(0.0, double(r) * r - dy * dy));
        return int(std::ceil(r - dx - 0.5));
    };
    QList<QRect> bands;
    for (int row = 0; row < r; ++row) {
        const int in = inset(row);
        bands.append(QRect(in, row, w - 2 * in, 1));
    }
    // Left out when the corner rows already fill the height, as with height 8 and radius 4.
    if (h - 2 * r > 0)
        bands.append(QRect(0, r, w, h - 2 * r));
    // Counts down so that the bands stay ordered from top to bottom, mirroring the upper corners.
    for (int row = r - 1; row >= 0; --row) {
        const int in = inset(row);
        bands.append(QRect(in, h - 1 - row, w - 2 * in, 1));
    }
    return bands;
}

} // namespace Orv::PanelGeometry
