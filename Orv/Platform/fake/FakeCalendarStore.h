// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/CalendarStore.h"

#include <QObject>

#include <utility>

namespace Orv {

/// An in-memory calendar store for tests: it answers from a list of events,
/// keeping those that overlap the window asked for, in the list's order. It
/// starts granted. While held, queries wait until `release`, like a slow
/// store would. Main thread only.
class FakeCalendarStore final : public QObject, public CalendarStore {
    Q_OBJECT

public:
    /// One query as it was asked.
    struct Window {
        QDateTime from;
        QDateTime to;
        friend bool operator==(const Window&, const Window&) = default;
    };

    PermissionStatus accessStatus() const override { return m_status; }
    QCoro::Task<QList<CalendarStoreEvent>> eventsOverlapping(QDateTime from, QDateTime to) override;
    void resetStore() override { ++m_resetCount; }

    void setAccessStatus(PermissionStatus status) { m_status = status; }
    void setEvents(QList<CalendarStoreEvent> events) { m_events = std::move(events); }

    /// Holds every query from now on until `release`.
    void hold() { m_held = true; }
    /// Lets the held queries answer, with the events set by then.
    void release();

    /// The windows asked for so far, oldest first.
    const QList<Window>& queries() const { return m_queries; }
    int resetCount() const { return m_resetCount; }

Q_SIGNALS:
    void released();

private:
    PermissionStatus m_status = PermissionStatus::Granted;
    QList<CalendarStoreEvent> m_events;
    QList<Window> m_queries;
    int m_resetCount = 0;
    bool m_held = false;
};

} // namespace Orv
