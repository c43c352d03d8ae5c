// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/linux/IdleRelease.h"

#include <malloc.h>

namespace Orv {

// Runs a release callback once use has paused for the limit, keeping one pending timer instead of
// restarting it at each use; a separate function trims the glibc heap.
void returnFreeHeapPages() {
    // Not under the address sanitizer, whose allocator glibc's trim knows
    // nothing of.
#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)
    malloc_trim(0);
#endif
}

IdleRelease::IdleRelease(Clock& clock, std::chrono::milliseconds limit,
                         std::function<void()> release)
    : m_clock(clock)
    , m_limit(limit)
    , m_release(std::move(release)) {}

IdleRelease::~IdleRelease() {
    if (m_timer != 0)
        m_clock.cancel(m_timer);
}

void IdleRelease::noteUse() {
    m_lastUse = m_clock.now();
    if (m_timer == 0)
        m_timer = m_clock.callAfter(m_limit, [this] { expire(); });
}

void IdleRelease::expire() {
    // Cleared first, so a noteUse made during the release arms a new timer.
    m_timer = 0;
    const std::chrono::milliseconds idle(m_lastUse.msecsTo(m_clock.now()));
    if (idle < m_limit) {
        // With a 5 minute limit and a last use at minute 3, the timer fires at 5, finds 2 minutes
        // idle and waits 3 more.
        m_timer = m_clock.callAfter(m_limit - idle, [this] { expire(); });
        return;
    }
    m_release();
}

} // namespace Orv
