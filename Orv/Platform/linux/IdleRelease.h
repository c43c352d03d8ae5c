// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Core/Async/Clock.h"

#include <QDateTime>

#include <chrono>
#include <functional>

namespace Orv {

/// How long a store keeps what it parsed of its files after its last query:
/// the launcher is used in bursts, and a parsed calendar costs megabytes while
/// it sits unused.
inline constexpr std::chrono::minutes parsedFilesIdleLimit{5};

/// Hands the heap's free pages back to the system: after a store dropped
/// megabytes of small parsed values, the allocator would otherwise keep them
/// resident for the next allocations. Any thread; takes a few milliseconds.
void returnFreeHeapPages();

/// Calls `release` once, `limit` after the last `noteUse` on `clock`, and
/// again only after a later use: what a store parsed goes after it has gone
/// unused for a while, and is read again when next asked for. Main thread.
class IdleRelease {
public:
    IdleRelease(Clock& clock, std::chrono::milliseconds limit, std::function<void()> release);
    ~IdleRelease();
    IdleRelease(const IdleRelease&) = delete;
    IdleRelease& operator=(const IdleRelease&) = delete;

    /// The guarded thing is used now.
    void noteUse();

private:
    void expire();

    Clock& m_clock;
    const std::chrono::milliseconds m_limit;
    const std::function<void()> m_release;
    QDateTime m_lastUse;
    /// Armed from the first use after a release; one timer, moved on when it
    /// fires early, rather than one per use.
    Clock::TimerId m_timer = 0;
};

} // namespace Orv
