// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Core/Async/CancellationSource.h"

#include <coroutine>
#include <exception>
#include <memory>
#include <optional>
#include <type_traits>
#include <variant>
#include <vector>

namespace Orv {

namespace detail {

template <typename T>
struct TaskState {
    using Stored = std::conditional_t<std::is_void_v<T>, std::monostate, T>;

    CancellationSource cancellation;
    bool finished = false;
    std::optional<Stored> value;
    std::exception_ptr error;
    std::vector<std::coroutine_handle<>> waiters;

    void finish() {
        finished = true;
        auto resumable = std::move(waiters);
        waiters.clear();
        for (auto handle : resumable)
            handle.resume();
    }
};

} // namespace detail

/// A handle to a task started with `Orv::startTask`.
///
/// Handles are cheap to copy; copies refer to the same task and compare equal,
/// so "is this still the current task?" is `handle == m_current`. An empty
/// (default-constructed) handle refers to no task. Main thread only.
template <typename T = void>
class TaskHandle {
public:
    TaskHandle() = default;

    /// Whether the handle refers to a task.
    bool isValid() const { return d != nullptr; }

    /// Asks the task to stop: its token reports cancelled and sleeps on it
    /// end early. The body still runs to its end and decides what to return.
    void cancel() const {
        if (d)
            d->cancellation.cancel();
    }

    /// True once `cancel` was called on any copy.
    bool isCancelled() const { return d && d->cancellation.isCancelled(); }

    /// True once the body has returned or thrown.
    bool isFinished() const { return d && d->finished; }

    /// The token the body was given.
    CancellationToken token() const { return d ? d->cancellation.token() : CancellationToken(); }

    /// An awaitable for the body's result: `T v = co_await handle.result();`.
    /// Rethrows what the body threw. Awaiting an empty handle is undefined.
    auto result() const {
        struct Awaiter {
            std::shared_ptr<detail::TaskState<T>> state;
            bool await_ready() const noexcept { return state->finished; }
            void await_suspend(std::coroutine_handle<> handle) { state->waiters.push_back(handle); }
            T await_resume() {
                if (state->error)
                    std::rethrow_exception(state->error);
                if constexpr (!std::is_void_v<T>)
                    return *state->value;
            }
        };
        return Awaiter{d};
    }

    friend bool operator==(const TaskHandle& a, const TaskHandle& b) { return a.d == b.d; }

    /// Used by `startTask`; other code gets handles from there.
    explicit TaskHandle(std::shared_ptr<detail::TaskState<T>> state)
        : d(std::move(state)) {}

private:
    std::shared_ptr<detail::TaskState<T>> d;
};

} // namespace Orv
