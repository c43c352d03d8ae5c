// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/fake/FakeCalendarStore.h"

#include <QCoro/QCoroSignal>
#include <QPointer>

namespace Orv {

// Each query records its window first, then answers with the stored events that overlap it. While
// the store is held, the query suspends until release() emits released(). It filters only after
// that, so events set during the wait count.
QCoro::Task<QList<CalendarStoreEvent>> FakeCalendarStore::eventsOverlapping(QDateTime from,
                                                                            QDateTime to) {
    m_queries.append({from, to});
    if (m_held) {
        // The store may be destroyed during the wait, and its events must not be touched then.
        const QPointer<FakeCalendarStore> self(this);
        co_await qCoro(this, &FakeCalendarStore::released);
        if (!self)
            co_return {};
    }
    QList<CalendarStoreEvent> found;
    for (const CalendarStoreEvent& event : std::as_const(m_events)) {
        if (event.overlaps(from, to))
            found.append(event);
    }
    co_return found;
}

QCoro::Task<quint64> FakeCalendarStore::revision() {
    co_return std::as_const(m_revision);
}

void FakeCalendarStore::release() {
    // Cleared before the signal, so a query made by a resumed caller does not wait again.
    m_held = false;
    Q_EMIT released();
}

} // namespace Orv
