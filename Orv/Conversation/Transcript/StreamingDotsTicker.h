// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Core/Async/Clock.h"

#include <QObject>
#include <QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

#include <chrono>

namespace Orv {

/// The step of an indicator that cycles: while `running`, `phase` goes 0, 1,
/// … `phaseCount` − 1, 0 … one step every `interval` on the clock of the
/// engine's `ConversationServices` (the streaming dots: three phases of
/// 0.38 s; the thinking row: eight of 1.6 s). Each step schedules the next,
/// so the next wait starts after the change. Stopping keeps the phase;
/// running again goes on from it, unless `restart()` put it back to 0. The
/// views stop it when they leave the view, so an indicator out of sight
/// schedules nothing, and destroying it drops what it scheduled. Without the
/// services it stays at 0. Main thread.
class StreamingDotsTicker : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT

    /// Whether the phase steps.
    Q_PROPERTY(bool running READ isRunning WRITE setRunning NOTIFY runningChanged)
    /// The current phase, 0 to `phaseCount` − 1; 0 at first.
    Q_PROPERTY(int phase READ phase NOTIFY phaseChanged)
    /// How long each phase lasts, in milliseconds; 380 unless set. A change
    /// applies from the next step scheduled.
    Q_PROPERTY(int interval READ interval WRITE setInterval NOTIFY intervalChanged)
    /// How many phases the cycle has; 3 unless set, at least 1.
    Q_PROPERTY(int phaseCount READ phaseCount WRITE setPhaseCount NOTIFY phaseCountChanged)

public:
    /// How long each phase lasts unless `interval` is set.
    static constexpr std::chrono::milliseconds defaultInterval{380};

    /// A stopped ticker at phase 0.
    explicit StreamingDotsTicker(QObject* parent = nullptr);
    /// Drops the scheduled step.
    ~StreamingDotsTicker() override;

    bool isRunning() const { return m_running; }             ///< See the property.
    void setRunning(bool running);                           ///< See the property.
    int phase() const { return m_phase; }                    ///< See the property.
    int interval() const { return int(m_interval.count()); } ///< See the property.
    void setInterval(int milliseconds);                      ///< See the property.
    int phaseCount() const { return m_phaseCount; }          ///< See the property.
    void setPhaseCount(int count);                           ///< See the property.

    /// Back to phase 0, with a whole `interval` before the next step when it
    /// runs: an indicator shown anew starts from its first phase.
    Q_INVOKABLE void restart();

    /// Part of QQmlParserStatus; nothing to do.
    void classBegin() override {}
    /// Starts stepping when `running` was set before the engine was known.
    void componentComplete() override;

Q_SIGNALS:
    /// `running` changed.
    void runningChanged();
    /// `phase` changed.
    void phaseChanged();
    /// `interval` changed.
    void intervalChanged();
    /// `phaseCount` changed.
    void phaseCountChanged();

private:
    void start();
    void stop();
    void step();

    bool m_running = false;
    bool m_complete = false;
    int m_phase = 0;
    std::chrono::milliseconds m_interval = defaultInterval;
    int m_phaseCount = 3;
    Clock* m_clock = nullptr;
    Clock::TimerId m_step = 0;
};

} // namespace Orv
