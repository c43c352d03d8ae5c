// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCoro/QCoroFuture>
#include <QCoro/QCoroTask>
#include <QFuture>
#include <QPromise>
#include <QThreadPool>

#include <functional>
#include <memory>
#include <type_traits>

namespace Orv {

/// One background thread that runs work items one at a time, in the order
/// they were queued: a private queue for a reader whose state must be touched
/// by one thread only. Queue from the main thread; the destructor waits for
/// the work already queued.
class SerialWorker {
public:
    SerialWorker();
    ~SerialWorker();
    SerialWorker(const SerialWorker&) = delete;
    SerialWorker& operator=(const SerialWorker&) = delete;

    /// Queues `work` and returns at once.
    void post(std::function<void()> work);

    /// Queues `work` and suspends the caller, not its thread, until it has
    /// run: `auto reading = worker.run([state] { return state->read(); });`
    /// then `Result r = co_await reading;`. The task is named because g++ 12
    /// destroys a lambda made inside a co_await operand twice. `work` must
    /// hold its own copies of what it touches.
    template <typename Work>
    QCoro::Task<std::invoke_result_t<Work&>> run(Work work) {
        using Result = std::invoke_result_t<Work&>;
        auto promise = std::make_shared<QPromise<Result>>();
        QFuture<Result> future = promise->future();
        post([promise, work = std::move(work)]() mutable {
            promise->start();
            if constexpr (std::is_void_v<Result>) {
                work();
            } else {
                promise->addResult(work());
            }
            promise->finish();
        });
        if constexpr (std::is_void_v<Result>) {
            co_await future;
        } else {
            co_return co_await future;
        }
    }

    /// Blocks until every item queued before the call has run (for shutdown
    /// and tests).
    void waitForQueuedWork();

private:
    QThreadPool m_pool;
};

} // namespace Orv
