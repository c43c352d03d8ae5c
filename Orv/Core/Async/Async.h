// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Core/Async/CancellationToken.h"
#include "Core/Async/Clock.h"
#include "Core/Async/TaskHandle.h"

#include <QCoro/QCoroTask>

#include <chrono>
#include <coroutine>
#include <functional>
#include <memory>

namespace Orv {

/// Runs `function` on the main thread on a later turn of the event loop.
void postToMainLoop(std::function<void()> function);

namespace detail {

template <typename R>
struct TaskValue;
template <typename T>
struct TaskValue<QCoro::Task<T>> {
    using type = T;
};

template <typename T, typename Body>
QCoro::Task<> runTask(std::shared_ptr<TaskState<T>> state, Body body) {
    // `body` lives in this frame until the awaited coroutine has finished, so
    // a lambda coroutine may use its captures safely.
    try {
        if constexpr (std::is_void_v<T>) {
            co_await body(state->cancellation.token());
            state->value.emplace();
        } else {
            state->value.emplace(co_await body(state->cancellation.token()));
        }
    } catch (...) {
        state->error = std::current_exception();
    }
    state->finish();
}

struct SleepState {
    std::coroutine_handle<> handle;
    bool done = false;
    bool completed = false;
    Clock::TimerId timer = 0;
    quint64 cancelRegistration = 0;
};

} // namespace detail

/// Starts `body(CancellationToken)`, a callable returning a `QCoro::Task<T>`,
/// on a later turn of the main event loop, and returns a handle to it at once.
///
/// QCoro runs a coroutine up to its first suspension as soon as it is called;
/// this gives the caller's turn a chance to finish first (and to keep the
/// handle) before any of the body runs. Main thread only.
template <typename Body>
auto startTask(Body body) {
    using T = typename detail::TaskValue<std::invoke_result_t<Body&, CancellationToken>>::type;
    auto state = std::make_shared<detail::TaskState<T>>();
    postToMainLoop(
        [state, body = std::move(body)]() mutable { detail::runTask<T>(state, std::move(body)); });
    return TaskHandle<T>(state);
}

/// An awaitable that resumes after `delay` on `clock`, or early (on a later
/// turn) when `token` is cancelled. `co_await` yields true when the full delay
/// passed and false when cancelled; a token cancelled beforehand does not
/// suspend at all.
class SleepAwaiter {
public:
    SleepAwaiter(Clock& clock, std::chrono::milliseconds delay, CancellationToken token);

    bool await_ready() const noexcept;
    void await_suspend(std::coroutine_handle<> handle);
    bool await_resume();

private:
    Clock& m_clock;
    std::chrono::milliseconds m_delay;
    CancellationToken m_token;
    std::shared_ptr<detail::SleepState> m_state;
};

/// Sleeps for `delay` on `clock`; ends early when `token` is cancelled.
/// `bool finished = co_await sleep(clock, 100ms, token);`
inline SleepAwaiter sleep(Clock& clock, std::chrono::milliseconds delay,
                          CancellationToken token = {}) {
    return SleepAwaiter(clock, delay, std::move(token));
}

/// An awaitable that suspends until the next turn of the main event loop.
struct YieldAwaiter {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> handle);
    void await_resume() const noexcept {}
};

/// Gives up the rest of this event-loop turn: `co_await yieldOnce();`.
inline YieldAwaiter yieldOnce() {
    return {};
}

} // namespace Orv
