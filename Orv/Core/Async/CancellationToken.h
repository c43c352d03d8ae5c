// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

#include <atomic>
#include <exception>
#include <functional>
#include <map>
#include <memory>

namespace Orv {

/// Thrown by `CancellationToken::throwIfCancelled`.
class CancellationError : public std::exception {
public:
    const char* what() const noexcept override { return "cancelled"; }
};

namespace detail {
struct CancellationState {
    std::atomic<bool> cancelled{false};
    std::map<quint64, std::function<void()>> callbacks;
    quint64 nextCallbackId = 1;
};
} // namespace detail

/// The read side of a cancellation flag, shared by value.
///
/// QCoro has no cancellation of its own: a coroutine checks its token after
/// every `co_await`, and waits such as `Orv::sleep` end early when the token
/// is cancelled. `isCancelled` may be read from any thread; callbacks are
/// registered, removed and run on the main thread.
class CancellationToken {
public:
    /// A token that nothing cancels.
    CancellationToken();

    /// True once the owning `CancellationSource` (or task) was cancelled.
    bool isCancelled() const;

    /// The cancellation check: throws `CancellationError` when cancelled.
    void throwIfCancelled() const;

    /// Runs `callback` when the token is cancelled, or at once if it already
    /// is. Returns an id for `removeOnCancel`.
    quint64 onCancel(std::function<void()> callback) const;

    /// Forgets a callback registered with `onCancel`; unknown ids are ignored.
    void removeOnCancel(quint64 id) const;

private:
    friend class CancellationSource;
    explicit CancellationToken(std::shared_ptr<detail::CancellationState> state);
    std::shared_ptr<detail::CancellationState> d;
};

} // namespace Orv
