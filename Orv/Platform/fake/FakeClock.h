// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Core/Async/Clock.h"

#include <map>
#include <utility>

namespace Orv {

/// A `Clock` for tests: time stands still until `advance` moves it, and
/// scheduled callbacks fire only then, in the order of their due times
/// (callbacks due at the same time fire in the order they were scheduled).
/// Main thread only.
class FakeClock final : public Clock {
public:
    /// Starts at `start` (by default 2026-01-01T09:00:00Z).
    explicit FakeClock(QDateTime start = QDateTime(QDate(2026, 1, 1), QTime(9, 0), Qt::UTC));

    QDateTime now() const override;
    TimerId callAfter(std::chrono::milliseconds delay, std::function<void()> callback) override;
    void cancel(TimerId id) override;

    /// Moves time forward by `duration`, firing every callback that falls due
    /// on the way, including ones scheduled by callbacks fired during the move.
    void advance(std::chrono::milliseconds duration);

    /// Sets the current time without firing anything; only forwards.
    void setNow(const QDateTime& now);

    /// How many callbacks are scheduled and not yet fired or cancelled.
    int pendingCount() const { return static_cast<int>(m_pending.size()); }

private:
    // Keyed by (due time in ms since the epoch, id): ids grow, so ties keep scheduling order.
    using Key = std::pair<qint64, TimerId>;
    std::map<Key, std::function<void()>> m_pending;
    qint64 m_nowMs;
    TimerId m_nextId = 1;
};

} // namespace Orv
