// SPDX-License-Identifier: GPL-3.0-or-later
#include "PersonalInfo/Calendar/CalendarService.h"

#include "Core/Async/Clock.h"
#include "PersonalInfo/Calendar/MeetingLinks.h"
#include "Platform/CalendarStore.h"

#include <QHash>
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

// What tells one row of the agenda from the others: the event and its start.
std::pair<QString, qint64> agendaKey(const CalendarStoreEvent& event) {
    return {event.identifier, event.start.toMSecsSinceEpoch()};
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
    const QDateTime until = now.addSecs(nextMeetingWindowSeconds);
    QCoro::Task<QList<Occurrence>> fetching = occurrencesCovering(now, until);
    const QList<Occurrence> occurrences = co_await std::move(fetching);
    // A snapshot's link is the event's, cancelled ones aside.
    for (const Occurrence& occurrence : occurrences) {
        const CalendarStoreEvent& event = occurrence.event;
        if (event.isAllDay || event.isCancelled || !event.overlaps(now, until))
            continue;
        if (const std::optional<QUrl>& url = occurrence.snapshot.meetingURL)
            co_return NextMeetingSnapshot{occurrence.snapshot.title, *url, event.start};
    }
    co_return std::nullopt;
}

QCoro::Task<QList<CalendarEventSnapshot>> CalendarService::eventsForward(int days) {
    if (!hasAccess())
        co_return {};
    // Nothing of `this` is touched after a wait: the service may be gone by then.
    const std::shared_ptr<std::optional<AgendaAnswer>> last = m_lastAgenda;
    const QDateTime now = m_clock.now();
    // The same time of day on the local date `days` ahead, across a change
    // of daylight-saving time too; handed on as an instant.
    const QDateTime end = now.toLocalTime().addDays(days).toUTC();
    QCoro::Task<QList<Occurrence>> fetching = occurrencesCovering(now, end);
    const QList<Occurrence> occurrences = co_await std::move(fetching);
    // One row per event and start, whatever the store repeats.
    QSet<std::pair<QString, qint64>> seen;
    QList<qsizetype> picked;
    for (qsizetype at = 0; at < occurrences.size(); ++at) {
        const Occurrence& occurrence = occurrences[at];
        const CalendarStoreEvent& event = occurrence.event;
        if (event.end <= now || !event.overlaps(now, end))
            continue;
        if (occurrence.twinned) {
            std::pair<QString, qint64> key = agendaKey(event);
            if (seen.contains(key))
                continue;
            seen.insert(std::move(key));
        }
        picked.append(at);
    }
    // Mostly a keystroke: the occurrences and the time are those of the last
    // agenda, and so is the answer.
    if (*last && (*last)->from.constData() == occurrences.constData() && (*last)->picked == picked)
        co_return std::as_const((*last)->snapshots);
    QList<CalendarEventSnapshot> snapshots;
    snapshots.reserve(picked.size());
    for (const qsizetype at : std::as_const(picked))
        snapshots.append(occurrences[at].snapshot);
    *last = AgendaAnswer{occurrences, std::move(picked), snapshots};
    co_return snapshots;
}

QCoro::Task<QList<CalendarService::Occurrence>> CalendarService::occurrencesCovering(QDateTime from,
                                                                                     QDateTime to) {
    // Nothing of `this` is touched after a wait: the service may be gone by then.
    const std::shared_ptr<std::optional<KeptOccurrences>> kept = m_kept;
    CalendarStore& store = m_store;
    const QDate today = m_clock.now().toLocalTime().date();
    QCoro::Task<quint64> checking = store.revision();
    const quint64 revision = co_await std::move(checking);
    const bool current = *kept && (*kept)->day == today && (*kept)->revision == revision;
    // Handed out as const: QCoro moves from any other lvalue it returns.
    if (current && from >= (*kept)->from && to <= (*kept)->to)
        co_return std::as_const((*kept)->occurrences);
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
    QList<Occurrence>& occurrences = fetched.occurrences;
    occurrences.reserve(events.size());
    QHash<std::pair<QString, qint64>, qsizetype> starts;
    starts.reserve(events.size());
    for (const CalendarStoreEvent& event : events) {
        occurrences.append({event, eventSnapshot(event)});
        ++starts[agendaKey(event)];
    }
    for (Occurrence& occurrence : occurrences)
        occurrence.twinned = starts.value(agendaKey(occurrence.event)) > 1;
    std::stable_sort(
        occurrences.begin(), occurrences.end(),
        [](const Occurrence& a, const Occurrence& b) { return a.event.start < b.event.start; });
    *kept = std::move(fetched);
    co_return std::as_const((*kept)->occurrences);
}

void CalendarService::resetStore() {
    m_kept->reset();
    m_lastAgenda->reset();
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
