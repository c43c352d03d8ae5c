// SPDX-License-Identifier: GPL-3.0-or-later
#include "Core/Async/SerialWorker.h"

namespace Orv {

SerialWorker::SerialWorker() {
    // One thread, kept alive: a pool of one runs its queue first in, first out.
    m_pool.setMaxThreadCount(1);
    m_pool.setExpiryTimeout(-1);
}

SerialWorker::~SerialWorker() {
    m_pool.waitForDone();
}

void SerialWorker::post(std::function<void()> work) {
    m_pool.start(std::move(work));
}

void SerialWorker::waitForQueuedWork() {
    m_pool.waitForDone();
}

} // namespace Orv
