// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Core/Async/Clock.h"
#include "LauncherViews/LauncherSearch.h"

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

namespace Orv {

/// A flag that rises once `running` has held for `interval` milliseconds
/// without a change, timed on the clock of the launcher's search (never a
/// QML Timer, so tests drive it with a fake clock):
///
///     ClockDelay { search: root.search; running: root.isSearching; interval: 150 }
///
/// Every change of `running` (and the item's completion) cancels the wait
/// under way, lowers `elapsed` and, while `running` holds, starts a new wait.
/// A cancelled wait never touches `elapsed`. Main thread only.
class ClockDelay : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT

    /// The search whose clock times the wait; without one nothing rises.
    Q_PROPERTY(Orv::LauncherSearch* search READ search WRITE setSearch NOTIFY searchChanged)
    /// What must hold for the whole interval.
    Q_PROPERTY(bool running READ isRunning WRITE setRunning NOTIFY runningChanged)
    /// The wait in milliseconds; a change applies to the next wait.
    Q_PROPERTY(int interval READ interval WRITE setInterval NOTIFY intervalChanged)
    /// `running` has held for the interval since its last change.
    Q_PROPERTY(bool elapsed READ isElapsed NOTIFY elapsedChanged)

public:
    /// A delay that is not running.
    explicit ClockDelay(QObject* parent = nullptr);
    /// Cancels the wait under way.
    ~ClockDelay() override;

    LauncherSearch* search() const { return m_search; } ///< See the property.
    void setSearch(LauncherSearch* search);             ///< See the property.
    bool isRunning() const { return m_running; }        ///< See the property.
    void setRunning(bool running);                      ///< See the property.
    int interval() const { return m_interval; }         ///< See the property.
    void setInterval(int interval);                     ///< See the property.
    bool isElapsed() const { return m_elapsed; }        ///< See the property.

    /// See QQmlParserStatus.
    void classBegin() override {}
    /// Starts the first wait once every property is set.
    void componentComplete() override;

Q_SIGNALS:
    /// See the property.
    void searchChanged();
    /// See the property.
    void runningChanged();
    /// See the property.
    void intervalChanged();
    /// See the property.
    void elapsedChanged();

private:
    void restart();
    void cancelWait();
    void setElapsed(bool elapsed);

    QPointer<LauncherSearch> m_search;
    bool m_running = false;
    int m_interval = 0;
    bool m_elapsed = false;
    bool m_complete = false;
    // The clock of the wait under way and its timer (0: none).
    Clock* m_clock = nullptr;
    Clock::TimerId m_wait = 0;
};

} // namespace Orv
