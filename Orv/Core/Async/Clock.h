// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>

#include <chrono>
#include <cstdint>
#include <functional>

namespace Orv {

/// The source of time for everything that waits or stamps a date.
///
/// Code takes a `Clock&` instead of reading the system time or starting a
/// QTimer itself, so tests can swap in a `FakeClock` and advance it by hand.
/// Main thread only.
class Clock {
public:
    /// Identifies a scheduled callback; 0 is never a valid id.
    using TimerId = std::uint64_t;

    virtual ~Clock() = default;

    /// The current time, in UTC.
    virtual QDateTime now() const = 0;

    /// Calls `callback` once on the main thread after `delay`, unless
    /// `cancel` is called with the returned id first.
    virtual TimerId callAfter(std::chrono::milliseconds delay, std::function<void()> callback) = 0;

    /// Drops a scheduled callback. Unknown or already-fired ids are ignored.
    virtual void cancel(TimerId id) = 0;

    /// The process-wide clock backed by the system time and Qt timers.
    static Clock& system();
};

} // namespace Orv
