// SPDX-License-Identifier: GPL-3.0-or-later
// The calendar service's rules over an in-memory store: which meeting is
// next, which events the agenda lists and in which order, what the snapshots
// carry, and that nothing is asked without access.

#include "OrvTest.h"
#include "PersonalInfo/Calendar/CalendarService.h"
#include "Platform/fake/FakeCalendarStore.h"
#include "Platform/fake/FakeClock.h"
#include "ScopedEnvironmentVariable.h"

#include <QCoro/QCoroTask>
#include <QUuid>

#include <ctime>

using namespace Qt::StringLiterals;
using namespace Orv;
using namespace Orv::Testing;

namespace {

// The tests' now: Thursday 2026-01-01 09:00 UTC.
const QDateTime now(QDate(2026, 1, 1), QTime(9, 0), Qt::UTC);

// Both times are minutes from now, and the second is an end, not a length: 5 and 30 mean 09:05 to
// 09:30. Negative values lie in the past. The location is the usual place for a test's link.
CalendarStoreEvent timed(const QString& id, qint64 startMinutes, qint64 endMinutes,
                         std::optional<QString> location = std::nullopt) {
    CalendarStoreEvent made;
    made.identifier = id;
    made.title = u"Event "_s + id;
    made.start = now.addSecs(startMinutes * 60);
    made.end = now.addSecs(endMinutes * 60);
    made.location = std::move(location);
    return made;
}

// Runs from midnight to the next midnight in local time, since no time zone is given to the
// QDateTime. Its link goes into the notes, unlike that of timed().
CalendarStoreEvent allDay(const QString& id, QDate day, std::optional<QString> notes) {
    CalendarStoreEvent made;
    made.identifier = id;
    made.title = u"Event "_s + id;
    made.start = QDateTime(day, QTime(0, 0));
    made.end = made.start.addDays(1);
    made.isAllDay = true;
    made.notes = std::move(notes);
    return made;
}

// Works on its own copy, so the event passed in stays uncancelled.
CalendarStoreEvent cancelled(CalendarStoreEvent event) {
    event.isCancelled = true;
    return event;
}

// Writes each snapshot as id@start in UTC. The start is needed to tell apart the occurrences of
// one event, which share their id, and UTC keeps the text the same in whatever zone a test sets.
QStringList idsOf(const QList<CalendarEventSnapshot>& snapshots) {
    QStringList ids;
    for (const CalendarEventSnapshot& snapshot : snapshots)
        ids << snapshot.id + u'@' + snapshot.startDate.toUTC().toString(Qt::ISODate);
    return ids;
}

const QString zoom = u"https://acme.zoom.us/j/123"_s;
const QString meet = u"https://meet.google.com/abc-defg-hij"_s;

} // namespace

// The service runs over a fake store and a fake clock. Its two questions, nextMeeting() and
// eventsForward(), draw on the same occurrences kept from an earlier query, so the number of
// queries the store recorded tells whether an answer was kept or fetched.
class CalendarServiceTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The service was built on the store and the clock, so it is dropped before they are replaced
    // and made again after them.
    void init() {
        m_service.reset();
        m_store.emplace();
        m_clock.emplace(now);
        m_service.emplace(*m_store, *m_clock);
    }

    void nextMeeting_data() {
        QTest::addColumn<QList<CalendarStoreEvent>>("events");
        QTest::addColumn<QString>("expectedTitle"); // empty: none
        QTest::addColumn<QString>("expectedUrl");

        // The store gives the later meeting first, but the running one started at 08:50 and wins:
        // the order is by start, and a meeting that has begun still counts as next.
        QTest::newRow("a running meeting before a later one")
            << QList{timed(u"later"_s, 5, 30, meet), timed(u"running"_s, -10, 20, zoom)}
            << u"Event running"_s << zoom;
        QTest::newRow("events without links are passed over")
            << QList{timed(u"plain"_s, 1, 10, u"Room 4"_s), timed(u"call"_s, 60, 90, meet)}
            << u"Event call"_s << meet;
        QTest::newRow("all-day is never next")
            << QList{allDay(u"offsite"_s, QDate(2026, 1, 1), meet)} << QString() << QString();
        // The end falls exactly on now, and that already counts as over.
        QTest::newRow("a meeting that ended is not next")
            << QList{timed(u"over"_s, -60, 0, zoom)} << QString() << QString();
        // The 24 hours ahead don't include their last instant: a start at exactly 24 * 60 minutes
        // is too late.
        QTest::newRow("a meeting a day away is not next")
            << QList{timed(u"tomorrow"_s, 24 * 60, 24 * 60 + 30, zoom)} << QString() << QString();
        // The cancelled meeting started ten minutes before the other and would be chosen if it
        // weren't passed over.
        QTest::newRow("a cancelled meeting is passed over")
            << QList{cancelled(timed(u"called off"_s, -20, 20, meet)),
                     timed(u"running"_s, -10, 20, zoom)}
            << u"Event running"_s << zoom;
        QTest::newRow("a cancelled meeting alone is not next")
            << QList{cancelled(timed(u"called off"_s, 5, 30, zoom))} << QString() << QString();
        QTest::newRow("equal starts keep the store's order")
            << QList{timed(u"first"_s, 5, 30, meet), timed(u"second"_s, 5, 30, zoom)}
            << u"Event first"_s << meet;
    }

    void nextMeeting() {
        QFETCH(QList<CalendarStoreEvent>, events);
        QFETCH(QString, expectedTitle);
        QFETCH(QString, expectedUrl);
        m_store->setEvents(events);
        const std::optional<NextMeetingSnapshot> next = QCoro::waitFor(m_service->nextMeeting());
        // An empty title in the row stands for no meeting, so the result and the expectation must
        // agree on that before the fields are compared.
        QCOMPARE(next.has_value(), !expectedTitle.isEmpty());
        if (next) {
            QCOMPARE(next->eventTitle, expectedTitle);
            QCOMPARE(next->url, QUrl(expectedUrl));
        }
        // One query, covering the next 24 hours.
        QCOMPARE(m_store->queries().size(), 1);
        // Only the least reach is checked. The query may begin before now and end later than a day
        // ahead, as it does when it covers whole days.
        QVERIFY(m_store->queries().first().from <= now);
        QVERIFY(m_store->queries().first().to >= now.addSecs(86'400));
    }

    // A cancelled event stays in the agenda, marked, without a link to join.
    void eventsForward_marksACancelledEvent() {
        // Both events have a link in their location, so the missing link of the first can only
        // come from its being cancelled.
        m_store->setEvents(
            {cancelled(timed(u"called off"_s, 5, 30, zoom)), timed(u"standup"_s, 10, 20, zoom)});
        const QList<CalendarEventSnapshot> events = QCoro::waitFor(m_service->eventsForward(1));
        QCOMPARE(events.size(), 2);
        QVERIFY(events[0].isCancelled);
        QCOMPARE(events[0].meetingURL, std::nullopt);
        QVERIFY(!events[1].isCancelled);
        QCOMPARE(events[1].meetingURL, QUrl(zoom));
    }

    void nextMeeting_carriesTitleLinkAndStart() {
        // The link stands within a text and is followed by a full stop, which must not become part
        // of the URL. The title is unset, which gives the "(Untitled)" expected below.
        CalendarStoreEvent untitled = timed(u"x"_s, 15, 45, u"Join: "_s + zoom + u'.');
        untitled.title.reset();
        m_store->setEvents({untitled});
        const std::optional<NextMeetingSnapshot> next = QCoro::waitFor(m_service->nextMeeting());
        QVERIFY(next);
        QCOMPARE(*next, (NextMeetingSnapshot{u"(Untitled)"_s, QUrl(zoom), now.addSecs(15 * 60)}));
    }

    void eventsForward_data() {
        QTest::addColumn<QList<CalendarStoreEvent>>("events");
        QTest::addColumn<QStringList>("expected");

        const CalendarStoreEvent weekly = timed(u"weekly"_s, 60, 90);
        CalendarStoreEvent nextWeek = weekly;
        // Six days on is 7 January at 10:00, still within the window, which closes on 8 January at
        // 09:00. A full week on would fall one hour outside it.
        nextWeek.start = nextWeek.start.addDays(6);
        nextWeek.end = nextWeek.end.addDays(6);
        QTest::newRow("ended exactly now left out, one second later kept")
            << QList{timed(u"ended"_s, -30, 0),
                     [] {
                         // The helper counts in whole minutes, so the extra second is added by
                         // hand: the event ends at 09:00:01 and is still running.
                         CalendarStoreEvent e = timed(u"ending"_s, -30, 0);
                         e.end = e.end.addSecs(1);
                         return e;
                     }()}
            << QStringList{u"ending@2026-01-01T08:30:00Z"_s};
        QTest::newRow("one occurrence reported twice is listed once")
            << QList{weekly, timed(u"other"_s, 70, 80), weekly}
            << QStringList{u"weekly@2026-01-01T10:00:00Z"_s, u"other@2026-01-01T10:10:00Z"_s};
        // The two copies share id and start and so are one occurrence, but one ended at 09:00 and
        // the other runs until 09:01. The ended copy comes first; if repeats were dropped before
        // ended events, the running one would be lost.
        CalendarStoreEvent endedCopy = weekly;
        endedCopy.start = now.addSecs(-3600);
        endedCopy.end = now;
        CalendarStoreEvent runningCopy = endedCopy;
        runningCopy.end = now.addSecs(60);
        QTest::newRow("of one occurrence reported twice, the copy not ended is listed")
            << QList{endedCopy, timed(u"other"_s, 70, 80), runningCopy}
            << QStringList{u"weekly@2026-01-01T08:00:00Z"_s, u"other@2026-01-01T10:10:00Z"_s};
        QTest::newRow("two occurrences of one event both stay")
            << QList{nextWeek, weekly}
            << QStringList{u"weekly@2026-01-01T10:00:00Z"_s, u"weekly@2026-01-07T10:00:00Z"_s};
        // Neither the id nor the end breaks a tie: b stays before a, though a ends sooner and
        // sorts first by name.
        QTest::newRow("equal starts keep the store's order")
            << QList{timed(u"b"_s, 30, 40), timed(u"a"_s, 30, 35), timed(u"c"_s, 10, 20)}
            << QStringList{u"c@2026-01-01T09:10:00Z"_s, u"b@2026-01-01T09:30:00Z"_s,
                           u"a@2026-01-01T09:30:00Z"_s};
        QTest::newRow("a running event is listed")
            << QList{timed(u"running"_s, -30, 30)}
            << QStringList{u"running@2026-01-01T08:30:00Z"_s};
        QTest::newRow("past the window is not")
            << QList{timed(u"soon"_s, 60, 90), timed(u"far"_s, 8 * 24 * 60, 8 * 24 * 60 + 30)}
            << QStringList{u"soon@2026-01-01T10:00:00Z"_s};
    }

    void eventsForward() {
        QFETCH(QList<CalendarStoreEvent>, events);
        QFETCH(QStringList, expected);
        m_store->setEvents(events);
        QCOMPARE(idsOf(QCoro::waitFor(m_service->eventsForward(7))), expected);
    }

    // An all-day event is no candidate for the next meeting even with a link, while the agenda
    // lists it and gives the link found in its notes.
    void eventsForward_listsAllDayWithItsLink() {
        m_store->setEvents({allDay(u"offsite"_s, QDate(2026, 1, 2), u"Call in: "_s + meet)});
        QVERIFY(!QCoro::waitFor(m_service->nextMeeting()));
        const QList<CalendarEventSnapshot> listed = QCoro::waitFor(m_service->eventsForward(7));
        QCOMPARE(listed.size(), 1);
        QVERIFY(listed.first().isAllDay);
        QCOMPARE(listed.first().meetingURL, QUrl(meet));
    }

    // The window ends at the same local time `days` dates ahead, however
    // long those days are.
    void eventsForward_windowEndsOnTheLocalDate_data() {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QDateTime>("at");
        QTest::addColumn<int>("days");
        QTest::addColumn<QDateTime>("expectedEnd");
        // Noon UTC on the day before Central European clocks go forward, which is 13:00 in Madrid.
        const QDateTime beforeSpringForward(QDate(2026, 3, 28), QTime(12, 0), Qt::UTC);
        QTest::newRow("UTC") << QByteArray("UTC") << beforeSpringForward << 1
                             << beforeSpringForward.addSecs(86'400);
        // Next day at 13:00 in Madrid is 11:00 UTC, as the offset has grown from one hour to two.
        // The window is thus 23 hours long and not 24.
        QTest::newRow("Madrid, a 23-hour day") << QByteArray("Europe/Madrid") << beforeSpringForward
                                               << 1 << beforeSpringForward.addSecs(23 * 3600);
        QTest::newRow("Madrid, a week")
            << QByteArray("Europe/Madrid") << now << 7 << now.addDays(7);
    }

    void eventsForward_windowEndsOnTheLocalDate() {
        QFETCH(QByteArray, zone);
        QFETCH(QDateTime, at);
        QFETCH(int, days);
        QFETCH(QDateTime, expectedEnd);
        // Takes the remaining fields from timed() and sets the instants itself, as these rows
        // don't count from the common now.
        const auto startingAt = [](const QString& id, const QDateTime& start) {
            CalendarStoreEvent made = timed(id, 0, 10);
            made.start = start;
            made.end = start.addSecs(600);
            return made;
        };
        // One second decides: the end of the window isn't part of it, so an event starting right
        // there is left out.
        m_store->setEvents({startingAt(u"inside"_s, expectedEnd.addSecs(-1)),
                            startingAt(u"outside"_s, expectedEnd)});
        QStringList listed;
        {
            // The zone is set before the clock and the service of this block are made. The block
            // ends before anything is compared, so a failing check can't leave the zone changed
            // for later tests.
            const ScopedEnvironmentVariable timeZone("TZ", zone);
            ::tzset();
            // The row's own now needs its own clock and service. m_service is left unused here, so
            // the one query counted below is this service's.
            FakeClock clock(at);
            CalendarService service(*m_store, clock);
            listed = idsOf(QCoro::waitFor(service.eventsForward(days)));
        }
        ::tzset();
        QCOMPARE(listed, QStringList{u"inside@"_s + expectedEnd.addSecs(-1).toString(Qt::ISODate)});
        // Instants, whatever the time zone is later.
        QCOMPARE(m_store->queries().size(), 1);
        // The limits are handed over in UTC, so they keep their meaning although the process has
        // changed its zone since.
        QCOMPARE(m_store->queries().first().from.timeSpec(), Qt::UTC);
        QCOMPARE(m_store->queries().first().to.timeSpec(), Qt::UTC);
    }

    // Each keystroke asks again; while the day and the calendars stay, the
    // occurrences the store gave the first query answer the later ones, as
    // the store itself would answer them.
    void laterQueriesOfTheDayReadTheKeptOccurrences_data() {
        QTest::addColumn<int>("minutesLater");
        QTest::addColumn<int>("days");
        QTest::newRow("at once, a week") << 0 << 7;
        QTest::newRow("an hour later, a week") << 60 << 7;
        // 14 hours and 59 minutes after 09:00 is 23:59, the last full minute for which the kept
        // occurrences hold.
        QTest::newRow("just before midnight, a week") << 14 * 60 + 59 << 7;
        QTest::newRow("later, one day") << 300 << 1;
    }

    // No expected list is written out. A second service without anything kept answers the same
    // question from the store, and the two answers must agree.
    void laterQueriesOfTheDayReadTheKeptOccurrences() {
        QFETCH(int, minutesLater);
        QFETCH(int, days);
        // Around now and the window's edges: ended, running, without a
        // length, all-day, starting at the window's end and just before.
        QList<CalendarStoreEvent> events;
        // The offsets count from the later now, so the edges lie where the second question is
        // asked. Each gives a meeting of 30 minutes and an event of no length, and with -1 the
        // meeting is running.
        for (int minutes : {-120, -61, -60, -1, 0, 1, 59, 60, 61, 180, 900, 14 * 60 + 59})
            events << timed(u"t"_s + QString::number(minutes), minutes + minutesLater,
                            minutes + minutesLater + 30, zoom)
                   << timed(u"z"_s + QString::number(minutes), minutes + minutesLater,
                            minutes + minutesLater);
        for (int day : {0, 1, 6, 7, 8})
            events << allDay(u"a"_s + QString::number(day), now.date().addDays(day), meet);
        // For 7 days this is 10080, and events start one minute before that, on it and one minute
        // after.
        const qint64 windowMinutes = qint64(days) * 24 * 60;
        for (qint64 minutes : {windowMinutes - 1, windowMinutes, windowMinutes + 1})
            events << timed(u"e"_s + QString::number(minutes), minutes + minutesLater,
                            minutes + minutesLater + 15, meet);
        m_store->setEvents(events);
        // This fills what is kept, still at 09:00. The next-meeting question after it is served
        // from the same occurrences, as the count of one query shows.
        QCoro::waitFor(m_service->eventsForward(7));
        QCoro::waitFor(m_service->nextMeeting());

        m_clock->setNow(now.addSecs(minutesLater * 60));
        // In the row just before midnight this window closes on 8 January at 23:59, so the one
        // query made at 09:00 must already have reached that far.
        const QList<CalendarEventSnapshot> kept = QCoro::waitFor(m_service->eventsForward(days));
        const std::optional<NextMeetingSnapshot> keptNext =
            QCoro::waitFor(m_service->nextMeeting());
        // Has to be checked before the second service is used, as that one adds a query of its own
        // to the same store.
        QCOMPARE(m_store->queries().size(), 1);

        CalendarService uncached(*m_store, *m_clock);
        const QList<CalendarEventSnapshot> asked = QCoro::waitFor(uncached.eventsForward(days));
        QCOMPARE(idsOf(kept), idsOf(asked));
        // Two empty lists would agree as well and prove nothing.
        QVERIFY(!kept.isEmpty());
        // idsOf() covers only the id and the start, so the ends and the links are compared one by
        // one.
        for (qsizetype i = 0; i < kept.size(); ++i) {
            QCOMPARE(kept[i].endDate, asked[i].endDate);
            QCOMPARE(kept[i].meetingURL, asked[i].meetingURL);
        }
        QCOMPARE(keptNext, QCoro::waitFor(uncached.nextMeeting()));
    }

    // A later agenda that lists the same events answers the very list of the
    // one before (its reader then compares the two at once); once an event
    // ends it answers a new one.
    void anUnchangedAgendaIsTheListBefore() {
        // One event ends at 09:30 and the other starts at 10:00, so the list stays the same for
        // half an hour.
        m_store->setEvents({timed(u"running"_s, -30, 30), timed(u"later"_s, 60, 90)});
        const QList<CalendarEventSnapshot> first = QCoro::waitFor(m_service->eventsForward(7));
        m_clock->setNow(now.addSecs(60));
        const QList<CalendarEventSnapshot> second = QCoro::waitFor(m_service->eventsForward(7));
        // Asks for more than equal contents: both lists must share one block of data, which is
        // what lets a reader see at once that nothing changed.
        QVERIFY(second.isSharedWith(first));
        // 09:30 is exactly the end of the running event, and with that it is over.
        m_clock->setNow(now.addSecs(30 * 60));
        const QList<CalendarEventSnapshot> third = QCoro::waitFor(m_service->eventsForward(7));
        QCOMPARE(idsOf(third), QStringList{u"later@2026-01-01T10:00:00Z"_s});
        // The list handed out first still has both events: a new answer doesn't alter one already
        // given.
        QCOMPARE(idsOf(first),
                 (QStringList{u"running@2026-01-01T08:30:00Z"_s, u"later@2026-01-01T10:00:00Z"_s}));
        QCOMPARE(m_store->queries().size(), 1);
    }

    // The kept occurrences go at local midnight, when the calendars change
    // and when the store is reset; a window reaching further is asked for.
    void theKeptOccurrencesAreRenewed_data() {
        QTest::addColumn<QString>("change");
        QTest::newRow("midnight") << u"midnight"_s;
        QTest::newRow("a calendar changed") << u"changed"_s;
        QTest::newRow("reset") << u"reset"_s;
        QTest::newRow("a longer agenda") << u"longer"_s;
    }

    void theKeptOccurrencesAreRenewed() {
        QFETCH(QString, change);
        // 23:00, so that the next 24 hours lie inside the days first kept.
        m_clock->setNow(QDateTime(now.date(), QTime(23, 0), Qt::UTC));
        // From 23:30 to 01:00 on the next day. As it crosses midnight, an event at these times is
        // still running at 00:01 and is listed in the midnight row too.
        m_store->setEvents({timed(u"call"_s, 14 * 60 + 30, 16 * 60)});
        QCOMPARE(idsOf(QCoro::waitFor(m_service->eventsForward(7))),
                 QStringList{u"call@2026-01-01T23:30:00Z"_s});
        // With one day the window stays within what the first query fetched, so in the other rows
        // only the change itself can bring about a second query.
        int days = 1;
        if (change == u"midnight")
            m_clock->setNow(QDateTime(now.date().addDays(1), QTime(0, 1), Qt::UTC));
        else if (change == u"reset")
            m_service->resetStore();
        else if (change == u"longer")
            days = 14;
        // What a query made now finds; the kept occurrences still hold "call".
        const QList<CalendarStoreEvent> moved{timed(u"moved"_s, 14 * 60 + 30, 16 * 60)};
        // Only the "changed" row lets the store announce its new events. In the others they are
        // swapped in silently, so that the second query must come from midnight, the reset or the
        // longer window.
        if (change == u"changed")
            m_store->setEvents(moved);
        else
            m_store->setEventsUnannounced(moved);
        QCOMPARE(idsOf(QCoro::waitFor(m_service->eventsForward(days))),
                 QStringList{u"moved@2026-01-01T23:30:00Z"_s});
        // One query filled what is kept and one renewed it. The second starts at midnight and not
        // at the current time, which makes it good for the whole day.
        QCOMPARE(m_store->queries().size(), 2);
        QCOMPARE(m_store->queries().last().from.time(), QTime(0, 0));
    }

    // The conversion is called on its own, without store or clock, to see field by field what a
    // snapshot takes over.
    void snapshotCarriesTheEvent() {
        CalendarStoreEvent stored = timed(u"abc"_s, 30, 60, u"Room 4"_s);
        stored.url = QUrl(u"https://intranet.example.org/page"_s);
        stored.notes = u"Dial in at https://acme.webex.com/meet/team"_s;
        stored.calendarTitle = u"Work"_s;
        stored.calendarColor = QColor(255, 128, 0);
        const CalendarEventSnapshot snapshot = CalendarService::eventSnapshot(stored);
        QCOMPARE(snapshot.id, u"abc"_s);
        QCOMPARE(snapshot.title, u"Event abc"_s);
        QCOMPARE(snapshot.startDate, stored.start);
        QCOMPARE(snapshot.endDate, stored.end);
        QCOMPARE(snapshot.location, u"Room 4"_s);
        QCOMPARE(snapshot.calendarTitle, u"Work"_s);
        QVERIFY(snapshot.calendarColor);
        // The colour's parts become fractions from 0 to 1, so 128 of 255 is about 0.502.
        QCOMPARE(snapshot.calendarColor->red, 1.0);
        QCOMPARE(snapshot.calendarColor->green, 128 / 255.0);
        QCOMPARE(snapshot.calendarColor->blue, 0.0);
        QVERIFY(!snapshot.isAllDay);
        // The URL field is a plain web page: the notes' Webex link wins.
        QCOMPARE(snapshot.meetingURL, QUrl(u"https://acme.webex.com/meet/team"_s));
    }

    // A kept occurrence keeps its snapshot: an event without identifier
    // keeps the UUID it was given from one keystroke to the next (a row that
    // stays selected), and gets another once the store changed.
    void snapshotsAreMadeOncePerKeptOccurrence() {
        // An empty identifier makes the service invent one, and the test follows that id through
        // two questions and a change.
        CalendarStoreEvent anonymous = timed(QString(), 30, 60);
        anonymous.url = QUrl(u"https://zoom.us/j/1"_s);
        m_store->setEvents({anonymous});
        const QList<CalendarEventSnapshot> first = QCoro::waitFor(m_service->eventsForward(7));
        const QList<CalendarEventSnapshot> again = QCoro::waitFor(m_service->eventsForward(7));
        QCOMPARE(first.size(), 1);
        // Compares whole snapshots, the invented id among them. A snapshot made anew for each
        // question would fail here.
        QCOMPARE(again, first);
        QCOMPARE(first[0].meetingURL, QUrl(u"https://zoom.us/j/1"_s));
        // The event is the same as before, but setting it announces a change, so the snapshots are
        // made again and the invented id differs.
        m_store->setEvents({anonymous});
        const QList<CalendarEventSnapshot> changed = QCoro::waitFor(m_service->eventsForward(7));
        QCOMPARE(changed.size(), 1);
        QVERIFY(changed[0].id != first[0].id);
    }

    void snapshotFillsWhatIsMissing() {
        CalendarStoreEvent stored = timed(QString(), 30, 60);
        stored.title.reset();
        // A title that is present but empty is not a missing one: it stays empty, while the unset
        // title becomes "(Untitled)".
        CalendarStoreEvent emptyTitle = timed(u"e"_s, 30, 60);
        emptyTitle.title = QString();
        const CalendarEventSnapshot first = CalendarService::eventSnapshot(stored);
        const CalendarEventSnapshot second = CalendarService::eventSnapshot(stored);
        QCOMPARE(first.title, u"(Untitled)"_s);
        QVERIFY(!QUuid::fromString(first.id).isNull());
        // Turning it to upper case changes nothing, so the invented id is written in capitals.
        QCOMPARE(first.id, first.id.toUpper());
        QVERIFY(first.id != second.id); // fresh each time
        QVERIFY(!first.calendarColor && !first.calendarTitle && !first.meetingURL);
        QCOMPARE(CalendarService::eventSnapshot(emptyTitle).title, QString());
    }

    void withoutAccessNothingIsAsked_data() {
        QTest::addColumn<PermissionStatus>("status");
        QTest::newRow("not determined") << PermissionStatus::NotDetermined;
        QTest::newRow("denied") << PermissionStatus::Denied;
    }

    // A meeting is stored and the store is held, so only an answer given from the access status
    // alone can be ready at once.
    void withoutAccessNothingIsAsked() {
        QFETCH(PermissionStatus, status);
        m_store->setAccessStatus(status);
        m_store->setEvents({timed(u"call"_s, 5, 30, zoom)});
        m_store->hold(); // an answer now cannot come from the store
        // Both tasks begin to run when they are called. They are checked for being ready before
        // waitFor() could give them time to finish.
        auto next = m_service->nextMeeting();
        auto listed = m_service->eventsForward(7);
        QVERIFY(next.isReady());
        QVERIFY(listed.isReady());
        // A task can't be copied, so it is moved into the wait and not used again.
        QVERIFY(!QCoro::waitFor(std::move(next)));
        QVERIFY(QCoro::waitFor(std::move(listed)).isEmpty());
        QVERIFY(m_store->queries().isEmpty());
    }

    // The store answers late: the query waits without blocking, and answers
    // with what the store has then.
    void aLateStoreIsAwaited() {
        m_store->hold();
        // The question is asked while the store is held and still empty; the event is added only
        // afterwards.
        auto listed = m_service->eventsForward(1);
        // Gives the event loop a turn, so that a task still unfinished is really waiting for the
        // store.
        QCoreApplication::processEvents();
        QVERIFY(!listed.isReady());
        m_store->setEvents({timed(u"late"_s, 5, 10)});
        // The held query goes on from here and finds the event set in the meantime.
        m_store->release();
        QCOMPARE(idsOf(QCoro::waitFor(std::move(listed))),
                 QStringList{u"late@2026-01-01T09:05:00Z"_s});
    }

    void resetReachesTheStore() {
        m_service->resetStore();
        QCOMPARE(m_store->resetCount(), 1);
    }

    void colourCoding() {
        const CalendarColor color{0.25, 0.5, 1.0};
        QCOMPARE(CalendarColor::fromJson(color.toJson()), color);
        // An object lacking one part is refused as a whole; the missing part isn't read as zero.
        QJsonObject missingBlue = color.toJson();
        missingBlue.remove(u"blue"_s);
        QVERIFY(!CalendarColor::fromJson(missingBlue));
        // A default QColor is invalid and gives no colour, the same as no value at all.
        QVERIFY(!CalendarColor::fromColor(QColor()));
        QVERIFY(!CalendarColor::fromColor(std::nullopt));
        // Hue 0 at full saturation and value is pure red. The colour is defined in HSV, so its
        // parts must be converted to RGB first.
        QCOMPARE(CalendarColor::fromColor(QColor::fromHsvF(0, 1, 1)),
                 (CalendarColor{1.0, 0.0, 0.0}));
        // Equal colours must have equal hashes, or a hash container would not find one again.
        QCOMPARE(qHash(color), qHash(CalendarColor{0.25, 0.5, 1.0}));
    }

private:
    // The service is declared last and so destroyed first, before the store and the clock it was
    // given. Being optional, all three can be made anew in place for each test.
    std::optional<FakeCalendarStore> m_store;
    std::optional<FakeClock> m_clock;
    std::optional<CalendarService> m_service;
};

ORV_TEST_MAIN(CalendarServiceTest)
#include "tst_CalendarService.moc"
