// SPDX-License-Identifier: GPL-3.0-or-later
#include "LauncherViews/ClockDelay.h"

#include "Core/Search/SearchModel.h"
#include "LauncherViews/LauncherSearch.h"

#include <chrono>

namespace Orv {

ClockDelay::ClockDelay(QObject* parent)
    : QObject(parent) {}

ClockDelay::~ClockDelay() {
    cancelWait();
}

void ClockDelay::setSearch(LauncherSearch* search) {
    if (m_search == search)
        return;
    m_search = search;
    Q_EMIT searchChanged();
    restart();
}

void ClockDelay::setRunning(bool running) {
    if (m_running == running)
        return;
    m_running = running;
    Q_EMIT runningChanged();
    restart();
}

void ClockDelay::setInterval(int interval) {
    if (m_interval == interval)
        return;
    m_interval = interval;
    Q_EMIT intervalChanged();
}

void ClockDelay::componentComplete() {
    // Until this is set, the setters only store their values and restart does nothing.
    m_complete = true;
    restart();
}

void ClockDelay::restart() {
    if (!m_complete)
        return;
    cancelWait();
    // Lowered before the check below, so stopping or losing the search also clears the flag.
    setElapsed(false);
    if (!m_running || !m_search)
        return;
    // Kept apart from the search because a timer must be cancelled on the clock that issued it,
    // and setSearch replaces `m_search` before restarting.
    m_clock = &m_search->model().clock();
    // The destructor and every restart cancel the timer, so `this` lives
    // whenever it fires.
    m_wait = m_clock->callAfter(std::chrono::milliseconds(m_interval), [this] {
        // Forgotten before the signal goes out: a handler of elapsedChanged may cause a restart,
        // which must not cancel a timer that has already fired.
        m_wait = 0;
        m_clock = nullptr;
        setElapsed(true);
    });
}

void ClockDelay::cancelWait() {
    if (m_wait != 0)
        m_clock->cancel(m_wait);
    m_wait = 0;
    m_clock = nullptr;
}

void ClockDelay::setElapsed(bool elapsed) {
    if (m_elapsed == elapsed)
        return;
    m_elapsed = elapsed;
    Q_EMIT elapsedChanged();
}

} // namespace Orv
