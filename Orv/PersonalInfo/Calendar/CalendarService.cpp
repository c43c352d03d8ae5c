// SPDX-License-Identifier: GPL-3.0-or-later
#include "PersonalInfo/Calendar/CalendarService.h"

#include "Core/Async/Clock.h"
#include "PersonalInfo/Calendar/MeetingLinks.h"
#include "Platform/CalendarStore.h"

#include <QSet>
#include <QUuid>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace Orv {

namespace {

constexpr qint64 nextMeetingWindowSeconds = 86'400;

QString titleOf(const CalendarStoreEvent& event) {
    return event.title.value_or(u"(Untitled)"_s);
}

template <typename Occurrence>
void sortByStart(QList<Occurrence>& occurrences) {
    std::stable_sort(
        occurrences.begin(), occurrences.end(),
        [](const Occurrence& a, const Occurrence& b) { return a.event.start < b.event.start; });
}

} // namespace

CalendarService::CalendarService(CalendarStore& store, Clock& clock)
    : m_store(store)
    , m_clock(clock) {}

bool CalendarService::hasAccess() const {
    return m_store.accessStatus() == PermissionStatus::Granted;
}

QCoro::Task<std::optional<NextMeetingSnapshot>> CalendarService::nextMeeting() {
    if (!hasAccess())
        co_return std::nullopt;
    const QDateTime now = m_clock.now();
    QCoro::Task<QList<Occurrence>> fetching =
        occurrencesOverlapping(now, now.addSecs(nextMeetingWindowSeconds));
    QList<Occurrence> occurrences = co_await std::move(fetching);
    occurrences.removeIf([](const Occurrence& occurrence) {
        return occurrence.event.isAllDay || occurrence.event.isCancelled;
    });
    sortByStart(occurrences);
    // A snapshot's link is the event's, cancelled ones aside.
    for (const Occurrence& occurrence : std::as_const(occurrences)) {
        if (const std::optional<QUrl>& url = occurrence.snapshot.meetingURL)
            co_return NextMeetingSnapshot{occurrence.snapshot.title, *url, occurrence.event.start};
    }
    co_return std::nullopt;
}

QCoro::Task<QList<CalendarEventSnapshot>> CalendarService::eventsForward(int days) {
    if (!hasAccess())
        co_return {};
    const QDateTime now = m_clock.now();
    // The same time of day on the local date `days` ahead, across a change
    // of daylight-saving time too; handed on as an instant.
    const QDateTime end = now.toLocalTime().addDays(days).toUTC();
    QCoro::Task<QList<Occurrence>> fetching = occurrencesOverlapping(now, end);
    QList<Occurrence> occurrences = co_await std::move(fetching);
    occurrences.removeIf(
        [&now](const Occurrence& occurrence) { return occurrence.event.end <= now; });
    sortByStart(occurrences);
    // One row per event and start, whatever the store repeats.
    QSet<std::pair<QString, qint64>> seen;
    QList<CalendarEventSnapshot> snapshots;
    snapshots.reserve(occurrences.size());
    for (const Occurrence& occurrence : std::as_const(occurrences)) {
        const CalendarStoreEvent& event = occurrence.event;
        const std::pair<QString, qint64> key{event.identifier, event.start.toMSecsSinceEpoch()};
        if (seen.contains(key))
            continue;
        seen.insert(key);
        snapshots.append(occurrence.snapshot);
    }
    co_return snapshots;
}

QCoro::Task<QList<CalendarService::Occurrence>>
CalendarService::occurrencesOverlapping(QDateTime from, QDateTime to) {
    // Nothing of `this` is touched after a wait: the service may be gone by then.
    const std::shared_ptr<std::optional<KeptOccurrences>> kept = m_kept;
    CalendarStore& store = m_store;
    const QDate today = m_clock.now().toLocalTime().date();
    QCoro::Task<quint64> checking = store.revision();
    const quint64 revision = co_await std::move(checking);
    const bool current = *kept && (*kept)->day == today && (*kept)->revision == revision;
    QList<Occurrence> occurrences;
    if (current && from >= (*kept)->from && to <= (*kept)->to) {
        occurrences = (*kept)->occurrences;
    } else {
        // Whole local days, so that the windows asked later today fall inside.
        KeptOccurrences fetched{today,
                                std::min(from, today.startOfDay().toUTC()),
                                to.toLocalTime().date().addDays(1).startOfDay().toUTC(),
                                revision,
                                {}};
        if (current)
            fetched.to = std::max(fetched.to, (*kept)->to);
        QCoro::Task<QList<CalendarStoreEvent>> fetching =
            store.eventsOverlapping(fetched.from, fetched.to);
        const QList<CalendarStoreEvent> events = co_await std::move(fetching);
        fetched.occurrences.reserve(events.size());
        for (const CalendarStoreEvent& event : events)
            fetched.occurrences.append({event, eventSnapshot(event)});
        occurrences = fetched.occurrences;
        *kept = std::move(fetched);
    }
    occurrences.removeIf(
        [&](const Occurrence& occurrence) { return !occurrence.event.overlaps(from, to); });
    co_return occurrences;
}

void CalendarService::resetStore() {
    m_kept->reset();
    m_store.resetStore();
}

std::optional<QUrl> CalendarService::meetingURLForEvent(const CalendarStoreEvent& event) {
    if (event.url) {
        if (std::optional<QUrl> link = MeetingLinks::detect(event.url->toString()))
            return link;
    }
    for (const std::optional<QString>& text : {event.location, event.notes}) {
        if (!text)
            continue;
        if (std::optional<QUrl> link = MeetingLinks::detect(*text))
            return link;
    }
    return std::nullopt;
}

CalendarEventSnapshot CalendarService::eventSnapshot(const CalendarStoreEvent& event) {
    return CalendarEventSnapshot{
        event.identifier.isEmpty() ? QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper()
                                   : event.identifier,
        titleOf(event),
        event.start,
        event.end,
        event.location,
        event.calendarTitle,
        CalendarColor::fromColor(event.calendarColor),
        event.isAllDay,
        event.isCancelled ? std::nullopt : meetingURLForEvent(event),
        event.isCancelled,
    };
}

} // namespace Orv
