// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Utilities/Apps/AppEntry.h"

#include <QList>
#include <QMutex>

#include <atomic>

namespace Orv {

/// Gathers what a scan on a worker thread finds, so that a scan stopped by a
/// watchdog still yields what it had read. The scan appends and checks
/// `isStopped`; the main thread calls `stop`. Any thread.
class AppScanCollector {
public:
    /// Adds one entry; ignored once stopped.
    void append(AppEntry entry);

    /// True once `stop` was called: the scan should end.
    bool isStopped() const { return m_stopped.load(); }

    /// Stops collecting and returns the entries gathered so far, in order.
    QList<AppEntry> stop();

private:
    mutable QMutex m_mutex;
    QList<AppEntry> m_entries;
    std::atomic<bool> m_stopped{false};
};

} // namespace Orv
