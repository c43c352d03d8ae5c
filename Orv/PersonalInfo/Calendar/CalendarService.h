// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "PersonalInfo/Calendar/CalendarEventSnapshot.h"
#include "PersonalInfo/Calendar/NextMeetingSnapshot.h"
#include "Platform/CalendarStoreEvent.h"

#include <QCoro/QCoroTask>
#include <QList>

#include <memory>
#include <optional>

namespace Orv {

class CalendarStore;
class Clock;

/// The launcher's reader of the user's calendars: the next meeting to join
/// and the agenda of the coming days, as plain snapshots. Without granted
/// access both answer nothing at once and the store is not asked. The store
/// reads off the main thread; this class only waits for it. Every "now" comes
/// from the clock. Main thread only.
///
/// Following every repeat rule of every calendar takes long, so the service
/// keeps the occurrences of whole local days from today's start to past the
/// last window asked, and answers each query from them while the day and the
/// store's revision stay (a keystroke filters them); it asks the store again
/// after midnight, when the calendars changed or the store was reset, and
/// for a window reaching further. Each kept occurrence keeps its snapshot,
/// made as the store answers, so an event's meeting link is looked for once
/// and not at each keystroke. The kept occurrences are put in order of start
/// once, as they come; and an agenda that lists the same occurrences as the
/// last one answers the very list it answered (shared, not copied), so that
/// what its reader keeps of it compares equal at once.
class CalendarService {
public:
    /// `store` and `clock` outlive the service.
    CalendarService(CalendarStore& store, Clock& clock);

    /// The first event with a meeting link among those of the next 24 hours
    /// (a running one included), all-day events left out, earliest start
    /// first; none without one.
    QCoro::Task<std::optional<NextMeetingSnapshot>> nextMeeting();

    /// The events from now until the same time of day `days` days ahead (in
    /// local dates) that end after now, earliest start first (equal starts in
    /// the store's order), each occurrence once.
    QCoro::Task<QList<CalendarEventSnapshot>> eventsForward(int days);

    /// Makes the store look at its calendars afresh before the next query:
    /// after an access request, and when the launcher comes back.
    void resetStore();

    /// Whether Orv may read the calendars now (asked afresh).
    bool hasAccess() const;

    /// The meeting link of `event`: the first found in its URL, then its
    /// location, then its notes.
    static std::optional<QUrl> meetingURLForEvent(const CalendarStoreEvent& event);

    /// `event` as the agenda hands it out.
    static CalendarEventSnapshot eventSnapshot(const CalendarStoreEvent& event);

private:
    /// One occurrence as the store gave it, and its snapshot.
    struct Occurrence {
        CalendarStoreEvent event;
        CalendarEventSnapshot snapshot;
        /// Another occurrence of the same event with the same start was
        /// given too (the agenda lists one of them).
        bool twinned = false;
    };

    /// The occurrences the store gave for [from, to), earliest start first
    /// (equal starts in the store's order), while it was at `revision` and
    /// the local date was `day`.
    struct KeptOccurrences {
        QDate day;
        QDateTime from;
        QDateTime to;
        quint64 revision = 0;
        QList<Occurrence> occurrences;
    };

    /// The last agenda answered: the occurrences it was picked from, the
    /// places of those picked, and the list answered.
    struct AgendaAnswer {
        QList<Occurrence> from;
        QList<qsizetype> picked;
        QList<CalendarEventSnapshot> snapshots;
    };

    /// Occurrences that hold every one overlapping [from, to) as the store
    /// would answer it, earliest start first (equal starts in the store's
    /// order); the kept ones where they hold. The caller picks those that
    /// overlap its window.
    QCoro::Task<QList<Occurrence>> occurrencesCovering(QDateTime from, QDateTime to);

    CalendarStore& m_store;
    Clock& m_clock;
    // Shared with the queries under way, which may outlive the service.
    std::shared_ptr<std::optional<KeptOccurrences>> m_kept =
        std::make_shared<std::optional<KeptOccurrences>>();
    std::shared_ptr<std::optional<AgendaAnswer>> m_lastAgenda =
        std::make_shared<std::optional<AgendaAnswer>>();
};

} // namespace Orv
