// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/CalendarStore.h"

#include <QObject>

#include <utility>

namespace Orv {

/// An in-memory calendar store for tests: it answers from a list of events,
/// keeping those that overlap the window asked for, in the list's order; its
/// revision moves with every `setEvents` and reset. It starts granted. While held, queries wait
/// until `release`, like a slow store would. Main thread only.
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
    QCoro::Task<quint64> revision() override;
    void resetStore() override {
        ++m_resetCount;
        ++m_revision;
    }

    void setAccessStatus(PermissionStatus status) { m_status = status; }
    /// The calendars' events from now on: a change, as the revision tells.
    void setEvents(QList<CalendarStoreEvent> events) {
        m_events = std::move(events);
        ++m_revision;
    }
    /// Replaces the events without moving the revision: what a store that
    /// has not yet seen a change gives a query.
    void setEventsUnannounced(QList<CalendarStoreEvent> events) { m_events = std::move(events); }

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
    quint64 m_revision = 0;
    bool m_held = false;
};

} // namespace Orv
