// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/ScreenGrab.h"

#include <QMutex>
#include <QPainter>

namespace Orv {

/// A display in memory, for tests: a fixed picture (mid-grey until set),
/// or refusals. Any thread.
class FakeScreenGrab final : public ScreenGrab {
public:
    QImage grab(const QRect& rect) const override {
        const QMutexLocker locker(&m_mutex);
        ++m_grabs;
        if (m_refuses || rect.isEmpty() || rect.width() > largestSide ||
            rect.height() > largestSide)
            return {};
        QImage picture(rect.size(), QImage::Format_RGB32);
        picture.fill(m_color);
        return picture;
    }

    /// What every later grab shows.
    void setColor(QColor color) {
        const QMutexLocker locker(&m_mutex);
        m_color = color;
    }
    /// Makes every later grab fail.
    void setRefuses(bool refuses) {
        const QMutexLocker locker(&m_mutex);
        m_refuses = refuses;
    }
    /// How many grabs were asked for.
    int grabs() const {
        const QMutexLocker locker(&m_mutex);
        return m_grabs;
    }

private:
    mutable QMutex m_mutex;
    mutable int m_grabs = 0;
    QColor m_color{0x80, 0x80, 0x80};
    bool m_refuses = false;
};

} // namespace Orv
