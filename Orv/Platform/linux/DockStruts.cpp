// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/linux/DockStruts.h"

#include <algorithm>

namespace Orv {

namespace {

// The span [start, end] (inclusive, as the property gives it) within [0, limit).
std::pair<int, int> clippedSpan(quint32 start, quint32 end, int limit) {
    // Compared in 64 bits, as a quint32 above the int range would turn negative. With a limit of
    // 1080, the span 100 to 2000 gives start 100 and length 980; a start at or past the limit
    // gives length 0.
    const qint64 first = std::min<qint64>(start, limit);
    const qint64 last = std::min<qint64>(end, qint64(limit) - 1);
    return {int(first), int(std::max<qint64>(last - first + 1, 0))};
}

} // namespace

// Both forms are brought to one order: thickness for left, right, top and bottom, then a start and
// end pair for each edge in the same order.
QList<DockStrut> dockStruts(const QList<quint32>& values, QSize rootSize) {
    QList<quint32> partial = values;
    if (values.size() == 4) {
        const quint32 w = quint32(std::max(rootSize.width() - 1, 0));
        const quint32 h = quint32(std::max(rootSize.height() - 1, 0));
        // On a 1920 by 1080 root this adds 0, 1079 twice and 0, 1919 twice, inclusive ends that
        // cover each edge whole.
        partial += {0, h, 0, h, 0, w, 0, w};
    } else if (values.size() != 12) {
        return {};
    }
    const int width = rootSize.width();
    const int height = rootSize.height();
    const auto thickness = [](quint32 value, int limit) {
        return int(std::min<qint64>(value, limit));
    };
    QList<DockStrut> struts;
    const auto add = [&struts](Qt::Edge edge, const QRect& area) {
        if (!area.isEmpty())
            struts.append({edge, area});
    };
    {
        const auto [y, h] = clippedSpan(partial[4], partial[5], height);
        add(Qt::LeftEdge, QRect(0, y, thickness(partial[0], width), h));
    }
    {
        const auto [y, h] = clippedSpan(partial[6], partial[7], height);
        const int w = thickness(partial[1], width);
        // Measured back from the far edge: a thickness of 40 on a 1920 wide root starts at x 1880.
        add(Qt::RightEdge, QRect(width - w, y, w, h));
    }
    {
        const auto [x, w] = clippedSpan(partial[8], partial[9], width);
        add(Qt::TopEdge, QRect(x, 0, w, thickness(partial[2], height)));
    }
    {
        const auto [x, w] = clippedSpan(partial[10], partial[11], width);
        const int h = thickness(partial[3], height);
        add(Qt::BottomEdge, QRect(x, height - h, w, h));
    }
    return struts;
}

QRect withoutStruts(const QRect& monitor, const QList<DockStrut>& struts) {
    // Edges as exclusive coordinates, so a cut is a plain max or min.
    int left = monitor.x();
    int top = monitor.y();
    int right = monitor.x() + monitor.width();
    int bottom = monitor.y() + monitor.height();
    for (const DockStrut& strut : struts) {
        const QRect& area = strut.area;
        if (!area.intersects(monitor))
            continue;
        switch (strut.edge) {
        case Qt::LeftEdge:
            // Struts count from the root's edge, not the monitor's: one 1960 wide takes only 40
            // from a monitor that starts at x 1920.
            left = std::max(left, area.x() + area.width());
            break;
        case Qt::RightEdge:
            right = std::min(right, area.x());
            break;
        case Qt::TopEdge:
            top = std::max(top, area.y() + area.height());
            break;
        case Qt::BottomEdge:
            bottom = std::min(bottom, area.y());
            break;
        }
    }
    // Struts that cover the whole monitor leave an empty strip inside it.
    right = std::max(right, monitor.x());
    bottom = std::max(bottom, monitor.y());
    // Needs the final right from above, so the width cannot go negative: left 1200 and right 1000
    // end as left 1000, width 0.
    left = std::min(left, right);
    top = std::min(top, bottom);
    return QRect(left, top, right - left, bottom - top);
}

} // namespace Orv
