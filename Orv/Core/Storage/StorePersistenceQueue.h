// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>
#include <QString>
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
/// Writes of one file are merged: at most one waits per file, and a newer one
/// takes its place, so a store that changes faster than the disk keeps the
/// queue short and the flush at quit costs one write per file. A file write
/// that fails is kept and tried again with the next write queued for any file,
/// or by `retryFailed`, unless a newer write of that file replaced it.
///
/// Its thread is named "com.kestrovane.orv.store-persistence". Created on first
/// use and never destroyed. `submit`, `submitFileWrite`, `retryFailed` and the
/// test hooks may be called from any thread; `waitForQueuedWork` from any
/// thread but the writer's own.
class StorePersistenceQueue {
public:
    /// A write of one file: true when done, false when it failed and should
    /// be tried again.
    using FileWrite = std::function<bool()>;

    /// The process-wide queue, started on the first call.
    static StorePersistenceQueue& shared();

    /// Runs `work` on the writer thread after everything submitted before it.
    /// Work items must hold their own copies of what they touch.
    void submit(std::function<void()> work);

    /// Queues `write` for the file `path`. A write of `path` still waiting is
    /// replaced where it stands in the queue, and a failed one is dropped; the
    /// failed writes of other files are queued again behind it.
    void submitFileWrite(const QString& path, FileWrite write);

    /// Queues again every failed file write that no newer write replaced.
    void retryFailed();

    /// Blocks until every work item submitted before this call has run.
    void waitForQueuedWork();

    /// Test hook: while held, the writer starts no new work item, so tests can
    /// watch what piles up. `waitForQueuedWork` must not be called while held.
    void setHeldForTesting(bool held);

    /// Work items waiting to run.
    qsizetype queuedCount() const;

    /// Work items run since the queue started (a replaced write is not one).
    quint64 finishedCount() const;

    StorePersistenceQueue(const StorePersistenceQueue&) = delete;
    StorePersistenceQueue& operator=(const StorePersistenceQueue&) = delete;

private:
    struct Item {
        QString path; // empty for plain work, which is never merged
        FileWrite work;
    };

    StorePersistenceQueue();
    ~StorePersistenceQueue() = delete;
    void run();
    void enqueueLocked(const QString& path, FileWrite work);
    void requeueFailedLocked();

    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<Item> m_items;
    QHash<QString, FileWrite> m_failed;
    quint64 m_submitted = 0;
    quint64 m_finished = 0;
    bool m_held = false;
    QThread* m_thread = nullptr;
};

} // namespace Orv
