// SPDX-License-Identifier: GPL-3.0-or-later
#include "Core/Storage/StorePersistenceQueue.h"

#include <QThread>

#include <algorithm>
#include <utility>

namespace Orv {

// Runs submitted work on one thread, in queue order, with at most one waiting write per file.
// Submitting adds to `m_items` under the mutex and wakes `run`, which takes the front item, runs
// it unlocked and parks a failed file write in `m_failed` until a later submission or
// `retryFailed` queues it again. `m_submitted` and `m_finished` count queued and run items, and
// `waitForQueuedWork` compares them, so every item added must be counted exactly once on each
// side.
StorePersistenceQueue& StorePersistenceQueue::shared() {
    // Never destroyed: a write still queued when static destructors run must
    // not meet a half-torn-down queue.
    static auto* queue = new StorePersistenceQueue;
    return *queue;
}

StorePersistenceQueue::StorePersistenceQueue()
    : m_thread(QThread::create([this] { run(); })) {
    // Qt names the system thread after the object (truncated to 15 bytes by Linux).
    m_thread->setObjectName(QStringLiteral("com.kestrovane.orv.store-persistence"));
    // Started last: the name is applied when the thread starts, and `run` uses the mutex and queue
    // at once.
    m_thread->start();
}

void StorePersistenceQueue::submit(std::function<void()> work) {
    {
        std::lock_guard lock(m_mutex);
        // The empty path and the constant true keep plain work out of both merging and retrying.
        enqueueLocked(QString(), [work = std::move(work)] {
            work();
            return true;
        });
    }
    m_changed.notify_all();
}

void StorePersistenceQueue::submitFileWrite(const QString& path, FileWrite write) {
    {
        std::lock_guard lock(m_mutex);
        m_failed.remove(path);
        // Queued before the failed writes return, so those of other files line up behind it.
        enqueueLocked(path, std::move(write));
        requeueFailedLocked();
    }
    m_changed.notify_all();
}

void StorePersistenceQueue::retryFailed() {
    {
        std::lock_guard lock(m_mutex);
        requeueFailedLocked();
    }
    m_changed.notify_all();
}

void StorePersistenceQueue::enqueueLocked(const QString& path, FileWrite work) {
    if (!path.isEmpty()) {
        // An item already running has left `m_items`, so a new write of its file is queued
        // separately and runs after it.
        const auto waiting = std::find_if(m_items.begin(), m_items.end(),
                                          [&](const Item& item) { return item.path == path; });
        if (waiting != m_items.end()) {
            // A replacement isn't counted, since the slot runs once. Submitting A, B, then A again
            // gives two items and `m_submitted` 2; counting 3 would leave a waiter blocked with
            // `m_finished` at 2.
            waiting->work = std::move(work);
            return;
        }
    }
    m_items.push_back({path, std::move(work)});
    ++m_submitted;
}

void StorePersistenceQueue::requeueFailedLocked() {
    // Emptied first; a write that fails again is put back by `run`, so it waits for the next
    // trigger instead of looping.
    const QHash<QString, FileWrite> failed = std::exchange(m_failed, {});
    for (auto it = failed.cbegin(); it != failed.cend(); ++it) {
        const bool replaced = std::any_of(m_items.cbegin(), m_items.cend(),
                                          [&](const Item& item) { return item.path == it.key(); });
        if (!replaced)
            enqueueLocked(it.key(), it.value());
    }
}

void StorePersistenceQueue::waitForQueuedWork() {
    std::unique_lock lock(m_mutex);
    // Fixed at entry, so work submitted later doesn't prolong the wait. Failed writes count as
    // finished too, so returning doesn't prove that a file was saved.
    const quint64 target = m_submitted;
    m_changed.wait(lock, [&] { return m_finished >= target; });
}

void StorePersistenceQueue::setHeldForTesting(bool held) {
    {
        std::lock_guard lock(m_mutex);
        m_held = held;
    }
    m_changed.notify_all();
}

qsizetype StorePersistenceQueue::queuedCount() const {
    std::lock_guard lock(m_mutex);
    return qsizetype(m_items.size());
}

quint64 StorePersistenceQueue::finishedCount() const {
    std::lock_guard lock(m_mutex);
    return m_finished;
}

void StorePersistenceQueue::run() {
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_changed.wait(lock, [&] { return !m_items.empty() && !m_held; });
        Item item = std::move(m_items.front());
        m_items.pop_front();
        lock.unlock();
        // Run without the lock, so other threads can submit while the disk is busy.
        const bool done = item.work();
        lock.lock();
        // A failed write is kept for a retry, unless a newer write of the same
        // file is already waiting.
        const bool replaced =
            std::any_of(m_items.cbegin(), m_items.cend(),
                        [&](const Item& queued) { return queued.path == item.path; });
        if (!done && !item.path.isEmpty() && !replaced)
            m_failed.insert(item.path, std::move(item.work));
        else if (done && !item.path.isEmpty())
            m_failed.remove(item.path);
        // Drop the snapshot before reporting the item done.
        lock.unlock();
        // Destroying the captured data may take time, so it happens unlocked.
        item = {};
        lock.lock();
        ++m_finished;
        // The writer and the waiters share one condition, so all must wake to recheck their own.
        m_changed.notify_all();
    }
}

} // namespace Orv
