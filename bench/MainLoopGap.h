// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <algorithm>

namespace Orv::Bench {

/// Watches the main thread's event loop while it lives: a 1 ms timer whose
/// longest gap between ticks shows how long the loop stood still. Raises
/// `longest` (in milliseconds) to that gap. Main thread.
class MainLoopGap {
public:
    explicit MainLoopGap(qint64& longest) {
        m_sinceTick.start();
        m_ticker.setInterval(1);
        QObject::connect(&m_ticker, &QTimer::timeout,
                         [this, &longest] { longest = std::max(longest, m_sinceTick.restart()); });
        m_ticker.start();
    }

private:
    QElapsedTimer m_sinceTick;
    QTimer m_ticker;
};

} // namespace Orv::Bench
