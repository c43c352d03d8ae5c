// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Core/Async/Async.h"

#include <QThreadPool>

#include <coroutine>
#include <optional>
#include <type_traits>

namespace Orv {

/// An awaitable that runs `work` on `pool` and resumes the awaiting
/// coroutine with its result on a later turn of the main event loop. The
/// main thread takes no lock the worker holds meanwhile, unlike awaiting a
/// `QFuture`, whose watcher takes the future's own while the worker may be
/// reporting into it (for as long as the worker waits for a CPU). `work`
/// must hold its own copies of what it touches; keep the awaiter named
/// (`auto making = onPool(pool, work); T made = co_await making;`), as g++
/// 12 destroys a lambda made inside a co_await operand twice. Main thread.
template <typename Work>
class PoolAwaiter {
public:
    using Result = std::invoke_result_t<Work&>;
    static_assert(!std::is_void_v<Result>, "work hands back what it made");

    PoolAwaiter(QThreadPool& pool, Work work)
        : m_pool(pool)
        , m_work(std::move(work)) {}

    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> handle) {
        // The awaiter lives in the suspended coroutine's frame until it
        // resumes; what `work` holds goes with the worker, as it would with
        // a task of the pool's.
        m_pool.start([this, handle] {
            m_result.emplace((*m_work)());
            m_work.reset();
            postToMainLoop([handle] { handle.resume(); });
        });
    }
    Result await_resume() { return std::move(*m_result); }

private:
    QThreadPool& m_pool;
    std::optional<Work> m_work;
    std::optional<Result> m_result;
};

/// Runs `work` on `pool`: `auto making = onPool(pool, work); T made = co_await making;`.
template <typename Work>
PoolAwaiter<Work> onPool(QThreadPool& pool, Work work) {
    return PoolAwaiter<Work>(pool, std::move(work));
}

} // namespace Orv
