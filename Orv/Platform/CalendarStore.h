// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/CalendarStoreEvent.h"
#include "Platform/PermissionStatus.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QList>

namespace Orv {

/// The user's calendars, read only. Main thread only; the reading itself
/// happens elsewhere and the main thread only awaits it.
class CalendarStore {
public:
    virtual ~CalendarStore() = default;

    /// Whether Orv may read the calendars now. Asked afresh on every call.
    virtual PermissionStatus accessStatus() const = 0;

    /// Every occurrence that overlaps [from, to), in the store's order.
    virtual QCoro::Task<QList<CalendarStoreEvent>> eventsOverlapping(QDateTime from,
                                                                     QDateTime to) = 0;

    /// A number that moves whenever a query may answer differently than
    /// before for the same window: the calendars changed, or the store was
    /// reset. While it stays, an answer already given still holds, so a
    /// reader may keep it. Cheap: it looks for changes without reading a
    /// calendar.
    virtual QCoro::Task<quint64> revision() = 0;

    /// Forgets what the store knows about its calendars, so the next query
    /// sees access granted and changes made meanwhile. Returns at once; a
    /// query asked afterwards runs against the fresh state.
    virtual void resetStore() = 0;
};

} // namespace Orv
