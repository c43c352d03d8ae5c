// SPDX-License-Identifier: GPL-3.0-or-later
#include "Core/Async/Async.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace Orv {

// Suspends coroutines and resumes them from the main event loop. A sleep registers both a timer
// and a cancellation callback over one shared state; whichever comes first sets `done`, so the
// handle is resumed once.
void postToMainLoop(std::function<void()> function) {
    QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(function),
                              Qt::QueuedConnection);
}

SleepAwaiter::SleepAwaiter(Clock& clock, std::chrono::milliseconds delay, CancellationToken token)
    : m_clock(clock)
    , m_delay(delay)
    , m_token(std::move(token)) {}

bool SleepAwaiter::await_ready() const noexcept {
    return m_token.isCancelled();
}

void SleepAwaiter::await_suspend(std::coroutine_handle<> handle) {
    m_state = std::make_shared<detail::SleepState>();
    m_state->handle = handle;
    m_state->timer = m_clock.callAfter(m_delay, [state = m_state] {
        if (state->done)
            return;
        state->done = true;
        state->completed = true;
        state->handle.resume();
    });
    // The callback captures the clock and the shared state, not the awaiter, so it does not depend
    // on the awaiter's lifetime.
    Clock* clock = &m_clock;
    m_state->cancelRegistration = m_token.onCancel([state = m_state, clock] {
        if (state->done)
            return;
        state->done = true;
        clock->cancel(state->timer);
        // Resume on a later turn: the canceller is still in the middle of its own work.
        postToMainLoop([handle = state->handle] { handle.resume(); });
    });
}

bool SleepAwaiter::await_resume() {
    // No state means await_suspend never ran, because the token was already cancelled.
    if (!m_state)
        return false;
    // Drops the callback after a full sleep, so a long-lived token does not collect them.
    m_token.removeOnCancel(m_state->cancelRegistration);
    return m_state->completed;
}

void YieldAwaiter::await_suspend(std::coroutine_handle<> handle) {
    postToMainLoop([handle] { handle.resume(); });
}

} // namespace Orv
