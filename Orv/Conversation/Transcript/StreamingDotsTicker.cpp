// SPDX-License-Identifier: GPL-3.0-or-later
#include "Conversation/Transcript/StreamingDotsTicker.h"

#include "Conversation/ConversationServices.h"

#include <QQmlEngine>

#include <utility>

namespace Orv {

// Cycles a phase number with one-shot timers, each step scheduling the next. Stepping needs both
// the running flag and a completed component, because the clock is found through the QML engine.
// m_step holds the id of the pending timer, with 0 for none, which keeps at most one scheduled.
StreamingDotsTicker::StreamingDotsTicker(QObject* parent)
    : QObject(parent) {}

StreamingDotsTicker::~StreamingDotsTicker() {
    stop();
}

void StreamingDotsTicker::setRunning(bool running) {
    if (m_running == running)
        return;
    m_running = running;
    // Before completion the flag is only recorded; componentComplete acts on it.
    if (m_complete)
        running ? start() : stop();
    Q_EMIT runningChanged();
}

void StreamingDotsTicker::setInterval(int milliseconds) {
    const std::chrono::milliseconds interval{qMax(1, milliseconds)};
    if (m_interval == interval)
        return;
    m_interval = interval;
    Q_EMIT intervalChanged();
}

void StreamingDotsTicker::setPhaseCount(int count) {
    count = qMax(1, count);
    if (m_phaseCount == count)
        return;
    m_phaseCount = count;
    Q_EMIT phaseCountChanged();
    // A smaller cycle may leave the phase out of range: phase 5 with a new count of 3 goes to 0.
    if (m_phase >= m_phaseCount) {
        m_phase = 0;
        Q_EMIT phaseChanged();
    }
}

void StreamingDotsTicker::restart() {
    stop();
    if (std::exchange(m_phase, 0) != 0)
        Q_EMIT phaseChanged();
    if (m_running && m_complete)
        start();
}

void StreamingDotsTicker::componentComplete() {
    m_complete = true;
    if (m_running)
        start();
}

void StreamingDotsTicker::start() {
    if (!m_clock) {
        // The clock outlives the engine, and so every item of it.
        const ConversationServices* services = ConversationServices::of(qmlEngine(this));
        m_clock = services ? &services->clock() : nullptr;
    }
    if (m_clock && m_step == 0)
        m_step = m_clock->callAfter(m_interval, [this] { step(); });
}

void StreamingDotsTicker::stop() {
    if (m_clock && m_step != 0)
        m_clock->cancel(m_step);
    m_step = 0;
}

void StreamingDotsTicker::step() {
    // The timer has fired, so its id is cleared first; otherwise start would take it as pending
    // and schedule nothing.
    m_step = 0;
    m_phase = (m_phase + 1) % m_phaseCount;
    Q_EMIT phaseChanged();
    // A phaseChanged handler may have stopped or restarted the ticker, so the flag is read again,
    // and start ignores a timer already pending.
    if (m_running)
        start();
}

} // namespace Orv
