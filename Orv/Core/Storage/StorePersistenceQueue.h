// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>

class QThread;

namespace Orv {

/// The one serial writer of the process: every store encodes and writes its
/// file here, one work item at a time in submission order, so the last write
/// queued for a file is the one left on disk.
///
/// Its thread is named "com.kestrovane.orv.store-persistence". Created on first
/// use and never destroyed. `submit` may be called from any thread;
/// `waitForQueuedWork` from any thread but the writer's own.
class StorePersistenceQueue {
public:
    /// The process-wide queue, started on the first call.
    static StorePersistenceQueue& shared();

    /// Runs `work` on the writer thread after everything submitted before it.
    /// Work items must hold their own copies of what they touch.
    void submit(std::function<void()> work);

    /// Blocks until every work item submitted before this call has run.
    void waitForQueuedWork();

    StorePersistenceQueue(const StorePersistenceQueue&) = delete;
    StorePersistenceQueue& operator=(const StorePersistenceQueue&) = delete;

private:
    StorePersistenceQueue();
    ~StorePersistenceQueue() = delete;
    void run();

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<std::function<void()>> m_items;
    quint64 m_submitted = 0;
    quint64 m_finished = 0;
    QThread* m_thread = nullptr;
};

} // namespace Orv
