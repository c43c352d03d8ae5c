// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/fake/FakeClock.h"

#include <algorithm>

namespace Orv {

// Time is a count of milliseconds that moves only through advance and setNow. callAfter files
// callbacks in a map sorted by due time and then id, and advance takes them from the front. With
// now at 1000 and callbacks due at 1200 and 1500, advancing by 300 runs the first at 1200 and
// stops at 1300.
FakeClock::FakeClock(QDateTime start)
    : m_nowMs(start.toMSecsSinceEpoch()) {}

QDateTime FakeClock::now() const {
    return QDateTime::fromMSecsSinceEpoch(m_nowMs, Qt::UTC);
}

Clock::TimerId FakeClock::callAfter(std::chrono::milliseconds delay,
                                    std::function<void()> callback) {
    const TimerId id = m_nextId++;
    // A negative delay counts as zero; even then the callback waits for the next advance.
    const qint64 due = m_nowMs + std::max<qint64>(0, delay.count());
    m_pending.emplace(Key{due, id}, std::move(callback));
    return id;
}

void FakeClock::cancel(TimerId id) {
    auto it = std::find_if(m_pending.begin(), m_pending.end(),
                           [id](const auto& entry) { return entry.first.second == id; });
    if (it != m_pending.end())
        m_pending.erase(it);
}

void FakeClock::advance(std::chrono::milliseconds duration) {
    const qint64 target = m_nowMs + std::max<qint64>(0, duration.count());
    while (!m_pending.empty() && m_pending.begin()->first.first <= target) {
        // Removed before it runs, so the callback can schedule or cancel freely.
        auto node = m_pending.extract(m_pending.begin());
        // setNow may already have passed the due time; the clock must not step back to it.
        m_nowMs = std::max(m_nowMs, node.key().first);
        node.mapped()();
    }
    m_nowMs = target;
}

void FakeClock::setNow(const QDateTime& now) {
    m_nowMs = std::max(m_nowMs, now.toMSecsSinceEpoch());
}

} // namespace Orv
