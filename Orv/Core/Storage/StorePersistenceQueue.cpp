// SPDX-License-Identifier: GPL-3.0-or-later
#include "Core/Storage/StorePersistenceQueue.h"

#include <QThread>

namespace Orv {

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
    m_thread->start();
}

void StorePersistenceQueue::submit(std::function<void()> work) {
    {
        std::lock_guard lock(m_mutex);
        m_items.push_back(std::move(work));
        ++m_submitted;
    }
    m_changed.notify_all();
}

void StorePersistenceQueue::waitForQueuedWork() {
    std::unique_lock lock(m_mutex);
    const quint64 target = m_submitted;
    m_changed.wait(lock, [&] { return m_finished >= target; });
}

void StorePersistenceQueue::run() {
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_changed.wait(lock, [&] { return !m_items.empty(); });
        std::function<void()> work = std::move(m_items.front());
        m_items.pop_front();
        lock.unlock();
        work();
        work = nullptr; // drop the snapshot before reporting the item done
        lock.lock();
        ++m_finished;
        m_changed.notify_all();
    }
}

} // namespace Orv
