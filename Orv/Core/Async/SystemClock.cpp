// SPDX-License-Identifier: GPL-3.0-or-later
#include "Core/Async/SystemClock.h"

#include <QTimer>

namespace Orv {

// Tells the time in UTC and runs callbacks after a delay, keeping one single-shot timer per
// pending id in a map. An entry leaves the map when its timer fires or is cancelled, whichever
// comes first, so cancelling an id that has already fired does nothing.
SystemClock::SystemClock(QObject* parent)
    : QObject(parent) {}

SystemClock::~SystemClock() {
    for (auto& [id, timer] : m_timers)
        delete timer;
}

QDateTime SystemClock::now() const {
    return QDateTime::currentDateTimeUtc();
}

Clock::TimerId SystemClock::callAfter(std::chrono::milliseconds delay,
                                      std::function<void()> callback) {
    const TimerId id = m_nextId++;
    auto* timer = new QTimer(this);
    timer->setSingleShot(true);
    timer->setTimerType(Qt::PreciseTimer);
    connect(timer, &QTimer::timeout, this, [this, id, callback = std::move(callback)] {
        // The entry goes before the callback runs, so a cancel of this id from inside the callback
        // finds nothing. The timer is still emitting here, hence deleteLater rather than delete.
        if (auto it = m_timers.find(id); it != m_timers.end()) {
            it->second->deleteLater();
            m_timers.erase(it);
        }
        callback();
    });
    m_timers.emplace(id, timer);
    timer->start(delay);
    return id;
}

void SystemClock::cancel(TimerId id) {
    if (auto it = m_timers.find(id); it != m_timers.end()) {
        it->second->stop();
        it->second->deleteLater();
        m_timers.erase(it);
    }
}

Clock& Clock::system() {
    // Created on first use and kept for the whole run, like the other shared services.
    static SystemClock* clock = new SystemClock;
    return *clock;
}

} // namespace Orv
