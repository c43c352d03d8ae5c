// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Core/Async/Clock.h"

#include <QObject>
#include <QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

#include <chrono>

namespace Orv {

/// The step of the streaming dots: while `running`, `phase` goes 0, 1, 2, 0 …
/// one step every 0.38 s on the clock of the engine's `ConversationServices`.
/// Stopping keeps the phase; running again goes on from it. The dots stop it
/// when they leave the view, so an indicator out of sight schedules nothing,
/// and destroying it drops what it scheduled. Without the services it stays
/// at 0. Main thread.
class StreamingDotsTicker : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT

    /// Whether the phase steps.
    Q_PROPERTY(bool running READ isRunning WRITE setRunning NOTIFY runningChanged)
    /// The index of the highlighted dot: 0, 1 or 2; 0 at first.
    Q_PROPERTY(int phase READ phase NOTIFY phaseChanged)

public:
    /// How long each phase lasts.
    static constexpr std::chrono::milliseconds interval{380};

    /// A stopped ticker at phase 0.
    explicit StreamingDotsTicker(QObject* parent = nullptr);
    /// Drops the scheduled step.
    ~StreamingDotsTicker() override;

    bool isRunning() const { return m_running; } ///< See the property.
    void setRunning(bool running);               ///< See the property.
    int phase() const { return m_phase; }        ///< See the property.

    /// Part of QQmlParserStatus; nothing to do.
    void classBegin() override {}
    /// Starts stepping when `running` was set before the engine was known.
    void componentComplete() override;

Q_SIGNALS:
    /// `running` changed.
    void runningChanged();
    /// `phase` changed.
    void phaseChanged();

private:
    void start();
    void stop();
    void step();

    bool m_running = false;
    bool m_complete = false;
    int m_phase = 0;
    Clock* m_clock = nullptr;
    Clock::TimerId m_step = 0;
};

} // namespace Orv
