// SPDX-License-Identifier: GPL-3.0-or-later
#include "Windows/Switcher/WindowSnapshotCache.h"

#include "Core/Async/Clock.h"

#include <QCoro/QCoroFuture>
#include <QtConcurrent/QtConcurrentRun>

namespace Orv {

WindowSnapshotCache::WindowSnapshotCache(Clock& clock, Enumerate enumerate)
    : m_clock(clock)
    , m_enumerate(std::move(enumerate)) {}

QCoro::Task<QList<OpenWindow>> WindowSnapshotCache::currentWindows() {
    const QDateTime now = m_clock.now();
    const std::shared_ptr<Snapshot> snapshot = m_snapshot;
    if (snapshot->requestedAt) {
        // A clock set back makes the list stale rather than fresh for as long.
        const qint64 age = snapshot->requestedAt->msecsTo(now);
        // A copy made here: QCoro moves from a non-const lvalue handed to
        // co_return, which would empty the kept list.
        if (age >= 0 && age < ttl.count())
            co_return QList<OpenWindow>(snapshot->windows);
    }
    QList<OpenWindow> windows = co_await QtConcurrent::run(m_enumerate);
    snapshot->windows = windows;
    snapshot->requestedAt = now;
    co_return windows;
}

} // namespace Orv
