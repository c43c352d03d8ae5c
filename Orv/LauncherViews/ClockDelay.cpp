// SPDX-License-Identifier: GPL-3.0-or-later
#include "LauncherViews/ClockDelay.h"

#include "Core/Async/Async.h"
#include "Core/Search/SearchModel.h"
#include "LauncherViews/LauncherSearch.h"

#include <chrono>

namespace Orv {

ClockDelay::ClockDelay(QObject* parent)
    : QObject(parent) {}

ClockDelay::~ClockDelay() {
    m_wait.cancel();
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
    m_complete = true;
    restart();
}

void ClockDelay::restart() {
    if (!m_complete)
        return;
    m_wait.cancel();
    m_wait = {};
    setElapsed(false);
    if (!m_running || !m_search)
        return;
    m_wait = startTask([self = QPointer<ClockDelay>(this), &clock = m_search->model().clock(),
                        delay = std::chrono::milliseconds(m_interval)](
                           CancellationToken cancellation) -> QCoro::Task<> {
        const bool waited = co_await sleep(clock, delay, cancellation);
        // A cancelled wait belongs to an earlier value of `running`.
        if (self && waited && !cancellation.isCancelled())
            self->setElapsed(true);
    });
}

void ClockDelay::setElapsed(bool elapsed) {
    if (m_elapsed == elapsed)
        return;
    m_elapsed = elapsed;
    Q_EMIT elapsedChanged();
}

} // namespace Orv
