// SPDX-License-Identifier: GPL-3.0-or-later
#include "Core/Async/CancellationToken.h"

#include "Core/Async/CancellationSource.h"

namespace Orv {

// Implements both sides of cancellation over one shared state: sources set the flag, and tokens
// read it and register callbacks. A default token has a state of its own that no source holds.
CancellationToken::CancellationToken()
    : d(std::make_shared<detail::CancellationState>()) {}

CancellationToken::CancellationToken(std::shared_ptr<detail::CancellationState> state)
    : d(std::move(state)) {}

bool CancellationToken::isCancelled() const {
    return d->cancelled.load(std::memory_order_acquire);
}

void CancellationToken::throwIfCancelled() const {
    if (isCancelled())
        throw CancellationError();
}

quint64 CancellationToken::onCancel(std::function<void()> callback) const {
    if (isCancelled()) {
        callback();
        // Ids start at 1, so 0 matches no stored callback and is harmless to pass to
        // removeOnCancel.
        return 0;
    }
    const quint64 id = d->nextCallbackId++;
    d->callbacks.emplace(id, std::move(callback));
    return id;
}

void CancellationToken::removeOnCancel(quint64 id) const {
    d->callbacks.erase(id);
}

CancellationSource::CancellationSource()
    : d(std::make_shared<detail::CancellationState>()) {}

void CancellationSource::cancel() {
    // The exchange lets only the first call go on. The flag is set before the callbacks run, so
    // one registered meanwhile runs at once.
    if (d->cancelled.exchange(true, std::memory_order_acq_rel))
        return;
    // A callback may register or remove others; take them all first.
    auto callbacks = std::move(d->callbacks);
    d->callbacks.clear();
    // The map is ordered by id, so callbacks run in the order they were registered.
    for (auto& [id, callback] : callbacks)
        callback();
}

bool CancellationSource::isCancelled() const {
    return d->cancelled.load(std::memory_order_acquire);
}

CancellationToken CancellationSource::token() const {
    return CancellationToken(d);
}

} // namespace Orv
