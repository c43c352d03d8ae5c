// SPDX-License-Identifier: GPL-3.0-or-later
// The calendar service over vdir folders of small .ics files
// (tests/fixtures/calendars, one collection per case): repeats with their
// exceptions and replacements, all-day events, time zones defined in the
// file, known to libical or unknown, floating times, lengths, and the files
// and rules that are skipped or cut short with one line. Under UTC and
// Europe/Madrid, with a fake clock. Then the collections' titles and colours,
// the cache of parsed files and re-listing on reset.

#include "LogCapture.h"
#include "OrvTest.h"
#include "PersonalInfo/Calendar/CalendarService.h"
#include "Platform/fake/FakeClock.h"
#include "Platform/linux/IcalOccurrences.h"
#include "Platform/linux/VdirCalendarStore.h"
#include "Platform/linux/VdirCollections.h"
#include "Platform/linux/VdirListing.h"
#include "ScopedEnvironmentVariable.h"

#include <QCoro/QCoroTask>
#include <QDir>
#include <QFile>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QUuid>

#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <libical/ical.h>
#include <sys/stat.h>

using namespace Qt::StringLiterals;
using namespace Orv;
using namespace Orv::Testing;

namespace {

// The start of most windows here and the fake clock's usual time: a Thursday, so the first Monday
// in a week counted from it is 5 January. An event on 1 January before nine that is over by then
// falls outside.
const QDateTime newYear(QDate(2026, 1, 1), QTime(9, 0), Qt::UTC);

// Reads ORV_SOURCE_DIR at run time, so the variable must name the source tree when the tests are
// started; the fixtures are copied from there and never written in place.
QString fixtureFolder(const QString& name) {
    return qEnvironmentVariable("ORV_SOURCE_DIR") + u"/tests/fixtures/calendars/"_s + name;
}

// Copies one level only, hidden files included, as subfolders are not in the entry list.
// QFile::copy does not overwrite, so a file already at the target gives false, and all_of stops
// there. A folder with no files copies nothing and still gives true.
bool copyFolder(const QString& from, const QString& to) {
    if (!QDir().mkpath(to))
        return false;
    const QStringList files = QDir(from).entryList(QDir::Files | QDir::Hidden);
    return std::all_of(files.begin(), files.end(), [&](const QString& file) {
        return QFile::copy(from + u'/' + file, to + u'/' + file);
    });
}

// Makes the parent folder first, so a test creates a collection just by writing into it. A short
// or failed write gives false, and leaving the function closes the file, so its bytes are with the
// system before a store looks.
bool writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(bytes) == bytes.size();
}

// Goes through UTC so that the text ends in "Z" and does not depend on the TZ a test has set:
// midnight in Madrid in January reads as 23:00Z the day before. Expected strings can then be
// compared after the zone is put back.
QString iso(const QDateTime& at) {
    return at.toUTC().toString(Qt::ISODate);
}

// Keeps the order and the number of the events, so a comparison with the result also catches a
// repeat, a gap or a wrong order. Only an all-day event has a suffix.
QStringList describe(const QList<CalendarEventSnapshot>& events) {
    QStringList lines;
    for (const CalendarEventSnapshot& event : events) {
        lines << event.title + u' ' + iso(event.startDate) + u' ' + iso(event.endDate) +
                     (event.isAllDay ? u" all-day"_s : QString());
    }
    return lines;
}

// The titles of the events `store` has in the week from new year's day.
QStringList titlesOfTheWeek(VdirCalendarStore& store) {
    // waitFor runs an event loop until the store's task is done, so the tests can stay plain
    // functions. An event with no title adds an empty string and so still counts.
    QStringList found;
    for (const CalendarStoreEvent& event :
         QCoro::waitFor(store.eventsOverlapping(newYear, newYear.addDays(7))))
        found << event.title.value_or(QString());
    return found;
}

// A one-event calendar at `start` (UTC) for an hour.
QByteArray oneEvent(const QByteArray& uid, const QByteArray& title, const QByteArray& start) {
    // The file's size depends only on the lengths of the three arguments. The tests of the cache
    // and the watch rely on that: "Alpha" and "Omega" have five letters each, so swapping them
    // leaves the size the same.
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Orv tests//EN\r\nBEGIN:VEVENT\r\nUID:" +
           uid + "\r\nSUMMARY:" + title + "\r\nDTSTART:" + start +
           "\r\nDURATION:PT1H\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
}

// A VTIMEZONE block for `tzid`, a fixed `offset` ("+0300") all year; `begin`
// and `end` spell its own BEGIN and END lines.
QByteArray fixedZone(const QByteArray& tzid, const QByteArray& offset,
                     const QByteArray& begin = "BEGIN:VTIMEZONE",
                     const QByteArray& end = "END:VTIMEZONE") {
    // With the same offset before and after, and no rule, the zone has one beginning in 1970 and
    // no later change. Noon in a "+0300" zone is therefore 09:00Z on any date tested here.
    return begin + "\r\nTZID:" + tzid + "\r\nBEGIN:STANDARD\r\nTZOFFSETFROM:" + offset +
           "\r\nTZOFFSETTO:" + offset + "\r\nDTSTART:19700101T000000\r\nEND:STANDARD\r\n" + end +
           "\r\n";
}

// An event at noon on 5 January 2026 in `tzid`, for an hour.
QByteArray noonIn(const QByteArray& title, const QByteArray& tzid) {
    // The title is the UID too, so two events in one file need different titles, or they would be
    // read as one event and its replacement. The zone is only named here; a definition has to come
    // from the caller's calendar or from elsewhere.
    return "BEGIN:VEVENT\r\nUID:" + title + "\r\nSUMMARY:" + title + "\r\nDTSTART;TZID=" + tzid +
           ":20260105T120000\r\nDURATION:PT1H\r\nEND:VEVENT\r\n";
}

// The body must end with its own line break, since END:VCALENDAR follows it directly. Results can
// be joined end to end, which gives one file with two calendars.
QByteArray calendarOf(const QByteArray& body) {
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Orv tests//EN\r\n" + body +
           "END:VCALENDAR\r\n";
}

// A week late in 2026, from Monday 14 December.
const QDateTime lateWeek(QDate(2026, 12, 14), QTime(0, 0), Qt::UTC);

// The starts libical gives for `rule` from `start` (UTC, "…Z") inside
// [from, to), walking the whole rule from its start.
QStringList libicalStartsIn(const QByteArray& start, const QByteArray& rule, const QDateTime& from,
                            const QDateTime& to) {
    QStringList starts;
    // This goes to libical alone, with no code of the store in between, so the list is an
    // independent answer to hold the store's against.
    icalrecurrencetype recurrence = icalrecurrencetype_from_string(rule.constData());
    // The "Z" is cut off, so libical steps through a time with no zone; the loop then labels each
    // result as UTC. No offset is applied on the way, which is right only because the starts
    // passed in are UTC.
    icalrecur_iterator* iterator =
        icalrecur_iterator_new(recurrence, icaltime_from_string(start.chopped(1).constData()));
    // A rule libical cannot read gives a null iterator, and the null time then ends the loop
    // before its first turn. The callers check that the list is not empty or has a known length,
    // so such a rule fails there instead of matching an empty answer.
    for (icaltimetype next = iterator ? icalrecur_iterator_next(iterator) : icaltime_null_time();
         !icaltime_is_null_time(next); next = icalrecur_iterator_next(iterator)) {
        const QDateTime at(QDate(next.year, next.month, next.day),
                           QTime(next.hour, next.minute, next.second), Qt::UTC);
        // Starts come in rising order, so the first one at or after the end closes the walk. A
        // rule with neither COUNT nor UNTIL would go on far beyond the window without this.
        if (at >= to)
            break;
        if (at >= from)
            starts << iso(at);
    }
    icalrecur_iterator_free(iterator);
    // No rule in these tests has an RSCALE part, so this pointer is null and free does nothing
    // with it.
    std::free(recurrence.rscale);
    return starts;
}

// Leaves the order and any repeats as the store gave them, so an occurrence listed twice or out of
// turn does not match libical's list.
QStringList startsOf(const QList<CalendarStoreEvent>& events) {
    QStringList starts;
    for (const CalendarStoreEvent& event : events)
        starts << iso(event.start);
    return starts;
}

// Keeps every thread of the global pool spinning while it lives, as other
// work of a busy launcher would.
class BusyThreadPool {
public:
    // Queues one task for each thread the pool may have, then waits until all of them have
    // reported in. When the constructor returns the pool is full, so work queued there later finds
    // no free thread for as long as this object lives.
    BusyThreadPool() {
        QThreadPool* pool = QThreadPool::globalInstance();
        for (int thread = 0; thread < pool->maxThreadCount(); ++thread) {
            pool->start([this] {
                m_started.release();
                // The empty loop neither sleeps nor yields, so each thread also takes processor
                // time from the code under test and not just a place in the pool.
                while (!m_stop.loadAcquire()) {
                }
            });
        }
        m_started.acquire(pool->maxThreadCount());
    }
    // The tasks use this object's members, so they must have ended before the members go. Raising
    // the flag lets them leave their loops, and waitForDone returns once the whole global pool is
    // idle, including work queued by others.
    ~BusyThreadPool() {
        m_stop.storeRelease(1);
        QThreadPool::globalInstance()->waitForDone();
    }

private:
    QSemaphore m_started;
    // Starts at zero, which means keep spinning; the release store in the destructor pairs with
    // the acquire load in each task.
    QAtomicInt m_stop;
};

// Madrid's zone as calendar programs write it.
QByteArray madridZone() {
    // Clocks go forward at 02:00 on the last Sunday of March and back at 03:00 on the last Sunday
    // of October, each DTSTART being in the local time before its change. Both rules are yearly,
    // so this block is not one the store refuses.
    return "BEGIN:VTIMEZONE\r\nTZID:Europe/Madrid\r\nBEGIN:DAYLIGHT\r\nTZOFFSETFROM:+0100\r\n"
           "TZOFFSETTO:+0200\r\nDTSTART:19700329T020000\r\n"
           "RRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=-1SU\r\nEND:DAYLIGHT\r\nBEGIN:STANDARD\r\n"
           "TZOFFSETFROM:+0200\r\nTZOFFSETTO:+0100\r\nDTSTART:19701025T030000\r\n"
           "RRULE:FREQ=YEARLY;BYMONTH=10;BYDAY=-1SU\r\nEND:STANDARD\r\nEND:VTIMEZONE\r\n";
}

// A zone named `tzid` whose daylight part begins again every second.
// A calendar of one half-hour event "A" that begins at `start` and repeats
// by `rule`.
QByteArray halfHourBy(const QByteArray& start, const QByteArray& rule) {
    // Half an hour keeps an occurrence begun before the queried week from running into it. The
    // rules given here start on the hour or at half past nine, so the latest one before Monday's
    // midnight starts at 23:00 and is over by 23:30; the store's overlap and libical's starts then
    // cover the same set.
    return calendarOf("BEGIN:VEVENT\r\nUID:a\r\nSUMMARY:A\r\nDTSTART:" + start +
                      "\r\nDURATION:PT30M\r\nRRULE:" + rule + "\r\nEND:VEVENT\r\n");
}

// Only the daylight part has a rule, every second from 1970 with no COUNT or UNTIL, so it has no
// end of its own. Under either part noon would be 09:00Z or 08:00Z; the test expects 11:00Z or
// 12:00Z, so a zone used in spite of its rule would show.
QByteArray tickingZone(const QByteArray& tzid) {
    return "BEGIN:VTIMEZONE\r\nTZID:" + tzid +
           "\r\nBEGIN:STANDARD\r\nTZOFFSETFROM:+0300\r\nTZOFFSETTO:+0300\r\n"
           "DTSTART:19700101T000000\r\nEND:STANDARD\r\nBEGIN:DAYLIGHT\r\n"
           "TZOFFSETFROM:+0300\r\nTZOFFSETTO:+0400\r\nDTSTART:19700101T000000\r\n"
           "RRULE:FREQ=SECONDLY\r\nEND:DAYLIGHT\r\nEND:VTIMEZONE\r\n";
}

} // namespace

// Qt Test pairs each slot with the one of the same name ending in "_data" and runs it once for
// each row. The rows share nothing on disk, as each gets a root folder of its own, and each test
// makes its own store.
class VdirCalendarStoreTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() {
        // Qt Test calls this before every row, not just every test. Putting a new folder in place
        // destroys the previous QTemporaryDir, which removes its files, so a row cannot see the
        // collections another has written.
        m_root.emplace();
        QVERIFY(m_root->isValid());
    }

    void fixtures_data() {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<QByteArray>("zone");
        // The fake clock's time, and so the start of the window that `days` measures.
        QTest::addColumn<QDateTime>("at");
        QTest::addColumn<int>("days");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<QStringList>("expectedLog"); // ROOT stands for the vdir root

        // Each row in this loop is made twice, once for each local zone. Rows whose times carry a
        // zone expect the same instants in both; rows with all-day or floating times choose their
        // expectation by `utc`.
        for (const QByteArray& zone : {QByteArray("UTC"), QByteArray("Europe/Madrid")}) {
            const bool utc = zone == "UTC";
            // Adds the zone to the row's name, so the two runs of a case can be told apart in the
            // results.
            const auto row = [&](const char* name) -> QTestData& {
                return QTest::addRow("%s, %s", name, zone.constData());
            };
            // Weekly on Monday at 10:00 Madrid time: 12 January left out, 19
            // January moved to the 20th at 15:00. Zoned: alike under both.
            row("weekly rule with an exception and a moved occurrence")
                << u"weekly-exceptions"_s << zone << newYear << 28
                << QStringList{u"Standup 2026-01-05T09:00:00Z 2026-01-05T09:15:00Z"_s,
                               u"Standup (moved) 2026-01-20T14:00:00Z 2026-01-20T14:15:00Z"_s,
                               u"Standup 2026-01-26T09:00:00Z 2026-01-26T09:15:00Z"_s}
                << QStringList();
            // The window runs from 20 March to 3 April 2026 and the clocks go forward on Sunday
            // the 29th. Ten in the morning in Madrid is 09:00Z on the 23rd but 08:00Z on the 30th,
            // so a rule stepped in UTC would be an hour off after the change.
            row("weekly rule keeps its local time across daylight saving")
                << u"weekly-exceptions"_s << zone
                << QDateTime(QDate(2026, 3, 20), QTime(9, 0), Qt::UTC) << 14
                << QStringList{u"Standup 2026-03-23T09:00:00Z 2026-03-23T09:15:00Z"_s,
                               u"Standup 2026-03-30T08:00:00Z 2026-03-30T08:15:00Z"_s}
                << QStringList();
            // The clock stands ten minutes into a quarter of an hour. The occurrence overlaps the
            // window though it began before it, and is listed with its own start, not one trimmed
            // to the window.
            row("a running occurrence of a rule is listed")
                << u"weekly-exceptions"_s << zone
                << QDateTime(QDate(2026, 1, 5), QTime(9, 10), Qt::UTC) << 1
                << QStringList{u"Standup 2026-01-05T09:00:00Z 2026-01-05T09:15:00Z"_s}
                << QStringList();
            row("count, extra date and a cancelled occurrence")
                << u"extra-dates"_s << zone << newYear << 14
                << QStringList{u"Retro 2026-01-01T15:00:00Z 2026-01-01T16:00:00Z"_s,
                               u"Retro 2026-01-10T15:00:00Z 2026-01-10T16:00:00Z"_s}
                << QStringList();
            // 2 and 3 January, local days: DTEND is the first day after.
            row("all-day with its exclusive end")
                << u"all-day"_s << zone << newYear << 7
                << QStringList{utc ? u"Holiday 2026-01-02T00:00:00Z 2026-01-04T00:00:00Z all-day"_s
                                   : u"Holiday 2026-01-01T23:00:00Z 2026-01-03T23:00:00Z all-day"_s}
                << QStringList();
            // The clock stands exactly at the event's end, midnight of 4 January local time, which
            // in Madrid is 23:00Z on the 3rd. The end is exclusive, so an event that ends as the
            // window starts does not overlap it.
            row("all-day is over at its end")
                << u"all-day"_s << zone
                << (utc ? QDateTime(QDate(2026, 1, 4), QTime(0, 0), Qt::UTC)
                        : QDateTime(QDate(2026, 1, 3), QTime(23, 0), Qt::UTC))
                << 7 << QStringList() << QStringList();
            // The file's own definition puts the event at the same instant under both local zones.
            row("zone defined in the file")
                << u"zone-defined"_s << zone << newYear << 7
                << QStringList{u"Review 2026-01-05T09:00:00Z 2026-01-05T10:00:00Z"_s}
                << QStringList();
            row("zone not defined but known")
                << u"zone-builtin"_s << zone << newYear << 7
                << QStringList{u"Call 2026-01-05T14:00:00Z 2026-01-05T14:30:00Z"_s}
                << QStringList();
            // With no zone to convert by, the time is taken as local: nine in the morning is
            // 09:00Z under UTC and 08:00Z under Madrid. The event is kept, and the one line tells
            // the user why its time may differ.
            row("unknown zone read as floating")
                << u"zone-unknown"_s << zone << newYear << 7
                << QStringList{utc ? u"Sync 2026-01-05T09:00:00Z 2026-01-05T10:00:00Z"_s
                                   : u"Sync 2026-01-05T08:00:00Z 2026-01-05T09:00:00Z"_s}
                << QStringList{u"orv: calendar file ROOT/zone-unknown/sync.ics names a time zone "
                               u"it does not define and that is not known; its times are read "
                               u"as local times"_s};
            row("floating time is local")
                << u"floating"_s << zone << newYear << 7
                << QStringList{utc ? u"Lunch 2026-01-05T13:00:00Z 2026-01-05T14:00:00Z"_s
                                   : u"Lunch 2026-01-05T12:00:00Z 2026-01-05T13:00:00Z"_s}
                << QStringList();
        }
        // The rows below run under UTC only, and some of their expectations hold only there: the
        // all-day trip, for one, would begin at 23:00Z the day before under Madrid.
        const QByteArray utc("UTC");
        QTest::newRow("duration")
            << u"duration"_s << utc << newYear << 7
            << QStringList{u"Workshop 2026-01-05T10:00:00Z 2026-01-05T11:30:00Z"_s}
            << QStringList();
        // The timed event ends where it starts, and the overlap test must still let this zero
        // length through. The all-day one gets the single day it names.
        QTest::newRow("missing end: no length, a day when all-day")
            << u"no-end"_s << utc << newYear << 7
            << QStringList{u"Deadline 2026-01-05T12:00:00Z 2026-01-05T12:00:00Z"_s,
                           u"Trip 2026-01-06T00:00:00Z 2026-01-07T00:00:00Z all-day"_s}
            << QStringList();
        // The number of periods is part of the expected line, so it changes with the window, the
        // way periods are counted or the start of the fixture's rule. The good event is still
        // listed.
        QTest::newRow("runaway rule cut short with one line")
            << u"runaway"_s << utc << newYear << 7
            << QStringList{u"Workshop 2026-01-05T10:00:00Z 2026-01-05T11:30:00Z"_s}
            << QStringList{u"orv: calendar file ROOT/runaway/ticker.ics: stopped following a rule: "
                           u"it repeats more often than daily and would walk 781201 periods to "
                           u"the end of the window, more than the 10000 one query walks"_s};
        // No line is expected: a rule that gives no occurrence is an empty answer, not an error.
        // The query also has to come to an end, though no match ever stops the search.
        QTest::newRow("rule whose days never come beside a good file")
            << u"impossible-rule"_s << utc << newYear << 7
            << QStringList{u"Workshop 2026-01-05T10:00:00Z 2026-01-05T11:30:00Z"_s}
            << QStringList();
        // A file that cannot be read as a calendar costs only itself: it gets one line, and the
        // good event in the same collection is still listed.
        QTest::newRow("not iCalendar beside a good file")
            << u"not-icalendar"_s << utc << newYear << 7
            << QStringList{u"Workshop 2026-01-05T10:00:00Z 2026-01-05T11:30:00Z"_s}
            << QStringList{u"orv: skipped calendar file ROOT/not-icalendar/a-notes.ics: it is "
                           u"not iCalendar"_s};
    }

    void fixtures() {
        QFETCH(QString, fixture);
        QFETCH(QByteArray, zone);
        QFETCH(QDateTime, at);
        QFETCH(int, days);
        QFETCH(QStringList, expected);
        QFETCH(QStringList, expectedLog);
        // The fixture becomes one collection under the root, with its own name as the folder's.
        // That is why the expected lines name paths such as ROOT/zone-unknown/sync.ics.
        QVERIFY(copyFolder(fixtureFolder(fixture), root() + u'/' + fixture));
        QStringList listed;
        // Outlives both queries below, so a problem reported on each of them would leave two lines
        // where one is expected.
        LogCapture log;
        {
            // The variable is set for the block only. The C library keeps the zone it last read,
            // so tzset is called once TZ is set and again after the block; without it the times
            // might be worked out in the wrong local zone.
            const ScopedEnvironmentVariable timeZone("TZ", zone);
            ::tzset();
            FakeClock clock(at);
            VdirCalendarStore store(root());
            // Declared after the store and the clock it is built from, so it is destroyed before
            // them.
            CalendarService service(store, clock);
            listed = describe(QCoro::waitFor(service.eventsForward(days)));
            // Asked again, a bad file or rule is not reported again.
            QCOMPARE(describe(QCoro::waitFor(service.eventsForward(days))), listed);
        }
        ::tzset();
        QCOMPARE(listed, expected);
        // The temporary folder has another path on each run, so it is replaced by ROOT before the
        // lines are compared.
        QCOMPARE(log.lines().replaceInStrings(root(), u"ROOT"_s), expectedLog);
    }

    // A rule that repeats more often than daily lists what libical itself
    // gives inside the window, as long as it is followed whole.
    void subDailyRulesMatchLibical_data() {
        QTest::addColumn<QByteArray>("start");
        QTest::addColumn<QByteArray>("rule");
        QTest::addColumn<int>("hours"); // the window's length from newYear

        // From ten o'clock on 17 January 2025 to nine on new year's day is 8375 hours, or 1675
        // steps of five. The hour of nine is therefore hit, and the first starts in the window are
        // 09:20:10 and 09:40:10, the seconds coming from the rule's start.
        QTest::newRow("hourly, expanded minutes, a year back")
            << QByteArray("20250117T101510Z") << QByteArray("FREQ=HOURLY;INTERVAL=5;BYMINUTE=20,40")
            << 48;
        // Both parts narrow an hourly rule to one hour a week, so of the 336 hours in this window
        // only two give a start, on 5 and 12 January at nine. The walk from July takes about 4600
        // periods, well below the 10000 one query walks.
        QTest::newRow("hourly on Mondays at nine, half a year back")
            << QByteArray("20250707T090000Z") << QByteArray("FREQ=HOURLY;BYDAY=MO;BYHOUR=9")
            << 24 * 14;
        // The rule begins at 23:10:10, so the first minute's second 5 is already past and only its
        // second 50 counts. That minute is 2030 minutes before the window, 290 steps of seven, so
        // the window opens with 09:00:05 and 09:00:50.
        QTest::newRow("every seven minutes, expanded seconds")
            << QByteArray("20251230T231010Z")
            << QByteArray("FREQ=MINUTELY;INTERVAL=7;BYSECOND=5,50") << 6;
        // The window ends at 14:00, 50399 seconds after the rule's start, which is about 7200
        // steps of seven. That is near enough to the limit of 10000 periods that a much longer
        // window would be cut short.
        QTest::newRow("every seven seconds in minute three")
            << QByteArray("20260101T000001Z") << QByteArray("FREQ=SECONDLY;INTERVAL=7;BYMINUTE=3")
            << 5;
        // The 700th start is 699 steps of 13 minutes, or 151 hours and 27 minutes, after the
        // first: 7 January at 03:27. The window runs on to the 8th, so the list has to stop by the
        // count, with the starts before the window counted in.
        QTest::newRow("a count that reaches into the window")
            << QByteArray("20251231T200000Z") << QByteArray("FREQ=MINUTELY;INTERVAL=13;COUNT=700")
            << 24 * 7;
        // COUNT counts starts, not periods. Two starts to a period make 1500 last for 750 periods,
        // and the last of those is 4 January at 15:13, inside the window. Counting periods instead
        // would run on past it.
        QTest::newRow("a count of expanded seconds")
            << QByteArray("20251231T235000Z")
            << QByteArray("FREQ=MINUTELY;INTERVAL=7;BYSECOND=5,50;COUNT=1500") << 24 * 7;
        // UNTIL is inclusive, so the start at exactly 21:30 is the last one listed, although the
        // window goes on until nine the next morning.
        QTest::newRow("an end within the window")
            << QByteArray("20251201T000000Z")
            << QByteArray("FREQ=HOURLY;INTERVAL=3;BYMINUTE=0,30;UNTIL=20260101T213000Z") << 24;
    }

    void subDailyRulesMatchLibical() {
        QFETCH(QByteArray, start);
        QFETCH(QByteArray, rule);
        QFETCH(int, hours);
        const QDateTime to = newYear.addSecs(hours * 3600);
        const QStringList expected = libicalStartsIn(start, rule, newYear, to);
        // Guards against two empty lists being taken for agreement.
        QVERIFY(!expected.isEmpty());
        // One second is the shortest length that still makes a span. An occurrence that starts
        // just before the window ends by the window's start, so even a rule in seconds does not
        // bring in a start that libical's list leaves out.
        QVERIFY(writeFile(root() + u"/work/a.ics"_s,
                          calendarOf("BEGIN:VEVENT\r\nUID:a\r\nSUMMARY:A\r\nDTSTART:" + start +
                                     "\r\nDURATION:PT1S\r\nRRULE:" + rule + "\r\nEND:VEVENT\r\n")));
        LogCapture log;
        VdirCalendarStore store(root());
        QStringList listed;
        for (const CalendarStoreEvent& event : QCoro::waitFor(store.eventsOverlapping(newYear, to)))
            listed << iso(event.start);
        QCOMPARE(listed, expected);
        // An empty log shows that no rule was cut short, so the match above is of whole answers.
        QCOMPARE(log.lines(), QStringList());
    }

    // Rules with COUNT that began a year or more ago, and rules more often
    // than daily that began long ago: each queried 20 times by a fresh store
    // while every thread of the global pool is busy, and every time each
    // occurrence libical gives inside the week is there. How busy the
    // machine is must not change the answer.
    void longRunningRulesOnABusyMachine_data() {
        QTest::addColumn<QByteArray>("start");
        QTest::addColumn<QByteArray>("rule");
        // The number of starts in the week worked out apart from libical, which checks the
        // reference list before the store is held against it.
        QTest::addColumn<int>("expectedCount");

        // All five rows have the same seven answers in the week and differ only in how far back
        // the walk begins. The earliest, January 2023, is 1443 days before it.
        const auto daily = [](const char* since, const char* start) {
            QTest::addRow("daily, 5000 times, since %s", since)
                << QByteArray(start) << QByteArray("FREQ=DAILY;COUNT=5000") << 7;
        };
        daily("February 2025", "20250201T090000Z");
        daily("October 2024", "20241001T090000Z");
        daily("August 2024", "20240801T090000Z");
        daily("June 2024", "20240601T090000Z");
        daily("January 2023", "20230101T090000Z");
        // The thousandth day is 25 February 2027, so the count runs out only after the queried
        // week and all seven days are still due.
        QTest::newRow("daily, 1000 times, since June 2024")
            << QByteArray("20240601T090000Z") << QByteArray("FREQ=DAILY;COUNT=1000") << 7;
        QTest::newRow("weekdays by the week, 2000 times, since January 2023")
            << QByteArray("20230102T090000Z")
            << QByteArray("FREQ=WEEKLY;BYDAY=MO,TU,WE,TH,FR;COUNT=2000") << 5;
        QTest::newRow("weekdays by the day, 2000 times, since January 2023")
            << QByteArray("20230102T090000Z")
            << QByteArray("FREQ=DAILY;BYDAY=MO,TU,WE,TH,FR;COUNT=2000") << 5;
        // The start is a Tuesday, so the first occurrence is the Wednesday after. Weeks count from
        // Monday 7 January 2019, and 14 December 2026 is 414 weeks later; an even number, so the
        // queried week is one of those the rule meets in.
        QTest::newRow("every other week, three days, 1000 times, since 2019")
            << QByteArray("20190108T090000Z")
            << QByteArray("FREQ=WEEKLY;INTERVAL=2;BYDAY=MO,WE,FR;COUNT=1000") << 3;
        // The queried Monday is 571 weeks after the first, so it is the 572nd of 600 occurrences.
        // A walk that lost its place by a few dozen would either drop it or go past the end.
        QTest::newRow("weekly, 600 times, since 2016")
            << QByteArray("20160104T090000Z") << QByteArray("FREQ=WEEKLY;COUNT=600") << 1;
        QTest::newRow("monthly on the 15th, 300 times, since 2010")
            << QByteArray("20100115T090000Z") << QByteArray("FREQ=MONTHLY;COUNT=300") << 1;
        QTest::newRow("yearly, 100 times, since 1990")
            << QByteArray("19901216T090000Z") << QByteArray("FREQ=YEARLY;COUNT=100") << 1;
        QTest::newRow("every 24 hours, 5000 times, since January 2023")
            << QByteArray("20230101T090000Z") << QByteArray("FREQ=HOURLY;INTERVAL=24;COUNT=5000")
            << 7;
        // The same steps as the row above but with no COUNT, so what happened before the window
        // has no bearing on which starts fall inside it.
        QTest::newRow("every 24 hours, since January 2023")
            << QByteArray("20230101T090000Z") << QByteArray("FREQ=HOURLY;INTERVAL=24") << 7;
        // Hour by hour from the rule's start this would be some 34600 periods to the week, over
        // the 10000 one query walks. The row still expects all seven starts and no line: with no
        // COUNT the hours before the window need not be walked.
        QTest::newRow("hourly at nine, since January 2023")
            << QByteArray("20230101T090000Z") << QByteArray("FREQ=HOURLY;BYHOUR=9") << 7;
        QTest::newRow("hourly at nine on weekdays, since 2020")
            << QByteArray("20200101T090000Z")
            << QByteArray("FREQ=HOURLY;BYHOUR=9;BYDAY=MO,TU,WE,TH,FR") << 5;
        QTest::newRow("every 1440 minutes, since January 2023")
            << QByteArray("20230101T090000Z") << QByteArray("FREQ=MINUTELY;INTERVAL=1440") << 7;
        // 21600 seconds are six hours, so there are four starts a day and 28 in the week.
        QTest::newRow("every six hours by the second, since January 2023")
            << QByteArray("20230101T090000Z") << QByteArray("FREQ=SECONDLY;INTERVAL=21600") << 28;
    }

    void longRunningRulesOnABusyMachine() {
        QFETCH(QByteArray, start);
        QFETCH(QByteArray, rule);
        QFETCH(int, expectedCount);
        const QStringList expected = libicalStartsIn(start, rule, lateWeek, lateWeek.addDays(7));
        // Fails on the reference list first, so a row with a wrong rule or date is not put down to
        // the store.
        QCOMPARE(expected.size(), expectedCount);
        QVERIFY(writeFile(root() + u"/work/a.ics"_s, halfHourBy(start, rule)));
        // Lives until the test returns, so the pool stays full through all twenty queries. A query
        // that needed one of its threads would have none to run on until then.
        const BusyThreadPool busy;
        LogCapture log;
        for (int query = 0; query < 20; ++query) {
            // A new store each time has no parsed file and no stored walk from the last query, so
            // each of the twenty queries does the full work from the rule's start.
            VdirCalendarStore store(root());
            QCOMPARE(
                startsOf(QCoro::waitFor(store.eventsOverlapping(lateWeek, lateWeek.addDays(7)))),
                expected);
        }
        QCOMPARE(log.lines(), QStringList());
    }

    // A counted rule's walk goes on from where the last query left it: the
    // store's second query answers what its first did and what libical gives
    // from the rule's start, whatever the rule's parts.
    void countedRuleAnswersTheSameOnTheNextQuery_data() {
        QTest::addColumn<QByteArray>("start");
        QTest::addColumn<QByteArray>("rule");

        QTest::newRow("weekdays, 2000 times")
            << QByteArray("20240603T093000Z")
            << QByteArray("FREQ=WEEKLY;BYDAY=MO,TU,WE,TH,FR;COUNT=2000");
        // A weekday's place means nothing in a weekly rule; libical picks
        // other days from a later start.
        QTest::newRow("weekdays with a place in a weekly rule")
            << QByteArray("20240603T093000Z")
            << QByteArray("FREQ=WEEKLY;BYDAY=1MO,TU,WE,TH,FR;COUNT=2000");
        // 31 January 2020 is that month's last Friday and the second-last is already past, so the
        // first occurrence is 21 February. The one expected, 18 December 2026, is the 83rd of 100.
        // A walk taken up again in the middle has to keep both the month's place and the count.
        QTest::newRow("the second-last Friday of the month, 100 times")
            << QByteArray("20200131T090000Z") << QByteArray("FREQ=MONTHLY;BYDAY=-2FR;COUNT=100");
    }

    void countedRuleAnswersTheSameOnTheNextQuery() {
        QFETCH(QByteArray, start);
        QFETCH(QByteArray, rule);
        const QStringList expected = libicalStartsIn(start, rule, lateWeek, lateWeek.addDays(7));
        QVERIFY(!expected.isEmpty());
        QVERIFY(writeFile(root() + u"/work/a.ics"_s, halfHourBy(start, rule)));
        // One store for all the queries, unlike the test above, since the state it keeps between
        // them is what is tested here.
        VdirCalendarStore store(root());
        for (int query = 0; query < 3; ++query) {
            QCOMPARE(
                startsOf(QCoro::waitFor(store.eventsOverlapping(lateWeek, lateWeek.addDays(7)))),
                expected);
        }
    }

    // A counted rule whose walk to the window takes more than one query's
    // share stops with a line; the next query of the same store goes on
    // from where it stopped and answers what libical gives.
    void countedWalkResumesOnTheNextQuery_data() {
        QTest::addColumn<QByteArray>("rule");
        // How many queries end early before the store can answer in full.
        QTest::addColumn<int>("queriesCut");
        QTest::addColumn<QString>("firstLine");

        // The limit here is on periods. From nine on 1 January 2025 to the window's end, midnight
        // on 21 December 2026, is 17247 hours, so 17248 periods counting both ends. The first
        // query walks 10000 and leaves 7248, which the second can finish.
        QTest::newRow("hourly at nine on weekdays, 1500 times, since January 2025")
            << QByteArray("FREQ=HOURLY;BYHOUR=9;BYDAY=MO,TU,WE,TH,FR;COUNT=1500") << 1
            << u"it repeats more often than daily and walked 10000 periods, the most one query "
               u"walks, with 7248 left to the end of the window; the next query goes on from "
               u"there"_s;
        // The limit here is on occurrences. The rule is daily, so its periods are only about 720,
        // but each gives 24 starts and more than 17000 of them come before the window's end. The
        // first query follows 10000 and the second has fewer than that left.
        QTest::newRow("every hour by the day, 30000 times, since January 2025")
            << QByteArray("FREQ=DAILY;BYHOUR=0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,"
                          "21,22,23;COUNT=30000")
            << 1
            << u"it gave 10000 occurrences before the end of the window, the most one query "
               u"follows"_s;
    }

    void countedWalkResumesOnTheNextQuery() {
        QFETCH(QByteArray, rule);
        QFETCH(int, queriesCut);
        QFETCH(QString, firstLine);
        const QByteArray start("20250101T090000Z");
        const QStringList expected = libicalStartsIn(start, rule, lateWeek, lateWeek.addDays(7));
        QVERIFY(!expected.isEmpty());
        QVERIFY(writeFile(root() + u"/work/a.ics"_s, halfHourBy(start, rule)));
        LogCapture log;
        VdirCalendarStore store(root());
        const auto query = [&store] {
            return startsOf(QCoro::waitFor(store.eventsOverlapping(lateWeek, lateWeek.addDays(7))));
        };
        // Only says that the answer is not yet whole; what a cut query does list is left open.
        for (int cut = 0; cut < queriesCut; ++cut)
            QVERIFY(query() != expected);
        // The first of these is the query that completes the walk; the second asks once more, when
        // there is nothing left to catch up on.
        QCOMPARE(query(), expected);
        QCOMPARE(query(), expected);
        // One line for all the queries: the cut is reported when it happens, and the queries that
        // answer in full add nothing.
        QCOMPARE(log.lines().replaceInStrings(root(), u"ROOT"_s),
                 QStringList{u"orv: calendar file ROOT/work/a.ics: stopped following a rule: "_s +
                             firstLine});
    }

    // A time the clocks skip is read with the offset before the gap (RFC
    // 5545): an event from 01:30 to 02:30 on the night they go forward lasts
    // an hour, whether its zone is libical's, the file's own or local time.
    void eventAcrossTheSpringGapKeepsItsLength_data() {
        QTest::addColumn<QByteArray>("localZone");
        QTest::addColumn<QByteArray>("zoneBlock");
        QTest::addColumn<QByteArray>("tzid"); // empty: floating
        QTest::addColumn<QByteArray>("night");
        QTest::addColumn<QDateTime>("expectedStart");

        // Half past one is still winter time: 00:30Z in Madrid, 06:30Z in New York. Half past two
        // does not exist that night; read with the same winter offset it is 01:30Z or 07:30Z, an
        // hour after the start. With the summer offset the event would have no length.
        const QDateTime madrid(QDate(2026, 3, 29), QTime(0, 30), Qt::UTC);
        const QDateTime newYork(QDate(2026, 3, 8), QTime(6, 30), Qt::UTC);
        // In the rows that name a zone the local zone is a different one, so reading the times as
        // local would move the start and fail the comparison.
        QTest::newRow("Madrid, libical's zone")
            << QByteArray("UTC") << QByteArray() << QByteArray("Europe/Madrid")
            << QByteArray("20260329") << madrid;
        QTest::newRow("Madrid, the file's zone")
            << QByteArray("UTC") << madridZone() << QByteArray("Europe/Madrid")
            << QByteArray("20260329") << madrid;
        QTest::newRow("Madrid, local time") << QByteArray("Europe/Madrid") << QByteArray()
                                            << QByteArray() << QByteArray("20260329") << madrid;
        QTest::newRow("New York, libical's zone")
            << QByteArray("Europe/Madrid") << QByteArray() << QByteArray("America/New_York")
            << QByteArray("20260308") << newYork;
        QTest::newRow("New York, local time") << QByteArray("America/New_York") << QByteArray()
                                              << QByteArray() << QByteArray("20260308") << newYork;
    }

    void eventAcrossTheSpringGapKeepsItsLength() {
        QFETCH(QByteArray, localZone);
        QFETCH(QByteArray, zoneBlock);
        QFETCH(QByteArray, tzid);
        QFETCH(QByteArray, night);
        QFETCH(QDateTime, expectedStart);
        // Start and end get the same parameter, or none at all, so both are read in one zone and
        // only the gap between them is tested.
        const QByteArray zoned = tzid.isEmpty() ? QByteArray() : ";TZID=" + tzid;
        QVERIFY(
            writeFile(root() + u"/work/a.ics"_s,
                      calendarOf(zoneBlock + "BEGIN:VEVENT\r\nUID:a\r\nSUMMARY:Late\r\nDTSTART" +
                                 zoned + ":" + night + "T013000\r\nDTEND" + zoned + ":" + night +
                                 "T023000\r\nEND:VEVENT\r\n")));
        QStringList placed; // read while the local zone holds
        {
            const ScopedEnvironmentVariable timeZone("TZ", localZone);
            ::tzset();
            VdirCalendarStore store(root());
            // A day on either side leaves room for a start that is hours off. It would be listed,
            // and shown in the failed comparison, where a tight window would only give an empty
            // list.
            for (const CalendarStoreEvent& event : QCoro::waitFor(
                     store.eventsOverlapping(expectedStart.addDays(-1), expectedStart.addDays(1))))
                placed << iso(event.start) + u' ' + QString::number(event.start.secsTo(event.end));
        }
        ::tzset();
        QCOMPARE(placed, QStringList{iso(expectedStart) + u" 3600"_s});
    }

    // A VTIMEZONE whose parts repeat more often than yearly would have
    // libical lay out every second of decades the first time it converts a
    // time. It is refused with one line; the times named by it are read in
    // the system's zone of that name, or as local times; the file's other
    // events and the good file beside it are listed as usual. Whether the
    // file is read quickly or whole.
    void timeZoneThatRepeatsTooOften_data() {
        QTest::addColumn<QByteArray>("tzid");
        QTest::addColumn<bool>("twoCalendars"); // read whole, not by the quick look
        // Noon in Madrid in January is 11:00Z. Under the unknown name it is read as local time,
        // and the test runs with TZ set to UTC, so it stays 12:00Z.
        QTest::addColumn<QString>("expectedStart");
        QTest::addColumn<QString>("expectedReading");

        const QString system = u"its times are read in the system's zone of that name"_s;
        const QString local = u"its times are read as local times"_s;
        QTest::newRow("known name")
            << QByteArray("Europe/Madrid") << false << u"2026-01-05T11:00:00Z"_s << system;
        QTest::newRow("unknown name")
            << QByteArray("Orv/Ticking") << false << u"2026-01-05T12:00:00Z"_s << local;
        QTest::newRow("known name, file read whole")
            << QByteArray("Europe/Madrid") << true << u"2026-01-05T11:00:00Z"_s << system;
        QTest::newRow("unknown name, file read whole")
            << QByteArray("Orv/Ticking") << true << u"2026-01-05T12:00:00Z"_s << local;
    }

    void timeZoneThatRepeatsTooOften() {
        QFETCH(QByteArray, tzid);
        QFETCH(bool, twoCalendars);
        QFETCH(QString, expectedStart);
        QFETCH(QString, expectedReading);
        const QByteArray ticking = tickingZone(tzid);
        // The second event names a zone the file does not define. It has to land at noon in New
        // York, 17:00Z, which shows that refusing one zone leaves the rest of the file alone.
        const QByteArray zoned =
            calendarOf(ticking + noonIn("Zoned", tzid) + noonIn("Elsewhere", "America/New_York"));
        // The second calendar uses Europe/Madrid without defining it, so its event must get 11:00Z
        // from the known zone, whatever the first calendar's refused block was named.
        QVERIFY(writeFile(root() + u"/work/a.ics"_s,
                          twoCalendars ? zoned + calendarOf(noonIn("Second", "Europe/Madrid"))
                                       : zoned));
        QVERIFY(writeFile(root() + u"/work/b.ics"_s, oneEvent("b", "Good", "20260106T100000Z")));
        QStringList placed;
        LogCapture log;
        {
            const ScopedEnvironmentVariable timeZone("TZ", "UTC");
            ::tzset();
            VdirCalendarStore store(root());
            // Two queries of one store with a single line expected, so the refusal must not be
            // reported again. The list is cleared each time and the comparison sees the second
            // answer.
            for (int query = 0; query < 2; ++query) {
                placed.clear();
                for (const CalendarStoreEvent& event :
                     QCoro::waitFor(store.eventsOverlapping(newYear, newYear.addDays(7))))
                    placed << event.title.value_or(QString()) + u' ' + iso(event.start);
            }
        }
        ::tzset();
        // The order is the files' names first and then the events as they stand in the file, so
        // the event from b.ics comes last even after a second calendar.
        QStringList expected{u"Zoned "_s + expectedStart, u"Elsewhere 2026-01-05T17:00:00Z"_s};
        if (twoCalendars)
            expected << u"Second 2026-01-05T11:00:00Z"_s;
        expected << u"Good 2026-01-06T10:00:00Z"_s;
        QCOMPARE(placed, expected);
        QCOMPARE(log.lines().replaceInStrings(root(), u"ROOT"_s),
                 QStringList{u"orv: calendar file ROOT/work/a.ics defines the time zone \"%1\" by "
                             u"a rule no real zone uses; "_s.arg(QString::fromLatin1(tzid)) +
                             expectedReading});
    }

    void collectionTitleAndColour_data() {
        QTest::addColumn<QByteArray>("displayName"); // the file is left out when null
        QTest::addColumn<QByteArray>("color");
        QTest::addColumn<QString>("expectedTitle");
        QTest::addColumn<QColor>("expectedColor"); // invalid: none

        QTest::newRow("neither file") << QByteArray() << QByteArray() << u"work"_s << QColor();
        // Both small files usually end in a line break, which must not become part of the title or
        // spoil the colour.
        QTest::newRow("name and colour")
            << QByteArray("Work\n") << QByteArray("#FF8000\n") << u"Work"_s << QColor(255, 128, 0);
        // Hex digits are taken in either case. The last pair is dropped, so the colour expected is
        // opaque although the file gives eight digits.
        QTest::newRow("alpha pair ignored") << QByteArray("Work") << QByteArray("#1a2B3cff")
                                            << u"Work"_s << QColor(0x1a, 0x2b, 0x3c);
        QTest::newRow("first line of the name") << QByteArray("  Team calendar \nsecond line\n")
                                                << QByteArray() << u"Team calendar"_s << QColor();
        QTest::newRow("blank name falls back to the folder")
            << QByteArray("\n") << QByteArray() << u"work"_s << QColor();
        // The strings are a word, then five, seven and ten digits, a letter that is not hex, and
        // six digits with no "#". Each leaves the collection with no colour, while its title and
        // event are still read.
        for (const char* bad : {"red", "#12345", "#1234567", "#GG0000", "#FF8000AA00", "FF8000"})
            QTest::addRow("not a colour: %s", bad)
                << QByteArray("Work") << QByteArray(bad) << u"Work"_s << QColor();
    }

    void collectionTitleAndColour() {
        QFETCH(QByteArray, displayName);
        QFETCH(QByteArray, color);
        QFETCH(QString, expectedTitle);
        QFETCH(QColor, expectedColor);
        // The folder's name, in lower case, is the title to fall back on. It differs from "Work"
        // in the displayname file, so the test can tell which of the two was used.
        const QString folder = root() + u"/work"_s;
        QVERIFY(writeFile(folder + u"/a.ics"_s, oneEvent("a", "A", "20260102T100000Z")));
        // Asks for null, not empty: a default QByteArray leaves the file out, while a row with
        // only a line break still writes one.
        if (!displayName.isNull())
            QVERIFY(writeFile(folder + u"/displayname"_s, displayName));
        if (!color.isNull())
            QVERIFY(writeFile(folder + u"/color"_s, color));
        VdirCalendarStore store(root());
        const QList<CalendarStoreEvent> events =
            QCoro::waitFor(store.eventsOverlapping(newYear, newYear.addDays(7)));
        QCOMPARE(events.size(), 1);
        QCOMPARE(events.first().calendarTitle, expectedTitle);
        // An absent colour and QColor() compare equal here, so rows that expect none can use an
        // invalid colour.
        QCOMPARE(events.first().calendarColor.value_or(QColor()), expectedColor);
    }

    // Collections in name order, files in name order, the store's order.
    void storeOrder() {
        // Written out of order and all with the same start, so neither the time of writing nor the
        // event's time could give the expected order. The last two files hold good calendars too;
        // they are passed over for their names, one hidden and one without the .ics ending.
        QVERIFY(writeFile(root() + u"/b/1.ics"_s, oneEvent("b1", "B1", "20260102T100000Z")));
        QVERIFY(writeFile(root() + u"/a/2.ics"_s, oneEvent("a2", "A2", "20260102T100000Z")));
        QVERIFY(writeFile(root() + u"/a/1.ics"_s, oneEvent("a1", "A1", "20260102T100000Z")));
        QVERIFY(writeFile(root() + u"/a/.hidden.ics"_s, oneEvent("h", "H", "20260102T100000Z")));
        QVERIFY(writeFile(root() + u"/a/notes.txt"_s, oneEvent("t", "T", "20260102T100000Z")));
        VdirCalendarStore store(root());
        QCOMPARE(titlesOfTheWeek(store), (QStringList{u"A1"_s, u"A2"_s, u"B1"_s}));
    }

    void oversizedFileIsSkipped() {
        QVERIFY(writeFile(root() + u"/work/a.ics"_s, oneEvent("a", "A", "20260102T100000Z")));
        // The good file is written first because that creates the folder; QFile does not make one
        // itself.
        QFile big(root() + u"/work/big.ics"_s);
        QVERIFY(big.open(QIODevice::WriteOnly));
        QVERIFY(big.write(oneEvent("b", "B", "20260102T100000Z")) > 0);
        // The file begins with a complete calendar and goes one byte over the limit, so it is
        // refused for its size and not for its content.
        QVERIFY(big.resize(vdirItemSizeLimit + 1)); // sparse: costs no disk
        big.close();
        LogCapture log;
        VdirCalendarStore store(root());
        QCOMPARE(QCoro::waitFor(store.eventsOverlapping(newYear, newYear.addDays(7))).size(), 1);
        QCOMPARE(
            log.lines().replaceInStrings(root(), u"ROOT"_s),
            QStringList{u"orv: skipped calendar file ROOT/work/big.ics: larger than 16 MiB"_s});
    }

    // Files are parsed again only when their size or time of change differs,
    // and the folders are listed again on reset. Unwatched: a watch would see
    // the write in place below.
    void parsedFilesAreKeptUntilTheyChange() {
        const QString path = root() + u"/work/a.ics"_s;
        QVERIFY(writeFile(path, oneEvent("a", "Alpha", "20260102T100000Z")));
        // This listing looks at every file when it lists, where the test of the revision below
        // uses the store's usual watched folders.
        VdirCalendarStore store(std::make_shared<VdirListing>(
                                    root(), u"ics"_s, VdirListing::ChangeCheck::CheckEveryFile),
                                Clock::system());
        const auto titles = [&store] { return titlesOfTheWeek(store); };
        QCOMPARE(titles(), QStringList{u"Alpha"_s});
        // Keeps the time of the first write, which is put back after the second one so that the
        // listing sees no difference.
        struct stat before {};
        QCOMPARE(::stat(QFile::encodeName(path).constData(), &before), 0);
        // The second of the two times is that of the last write. UTIME_OMIT leaves the time of
        // last reading as it is, and nanoseconds are kept, since a rounded time would already
        // count as a change.
        const auto setModified = [&path](timespec modified) {
            const timespec times[2] = {{0, UTIME_OMIT}, modified};
            return ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0) == 0;
        };

        // Same size, same time: the file is not read again.
        QVERIFY(writeFile(path, oneEvent("a", "Omega", "20260102T100000Z")));
        // The rewrite moved the file's time, so it is set back; the size is the same because both
        // titles have five letters. With both alike the old title is expected after the reset,
        // which shows that the parsed file was kept. The inode's own change time has moved and
        // must not matter.
        QVERIFY(setModified(before.st_mtim));
        store.resetStore();
        QCOMPARE(titles(), QStringList{u"Alpha"_s});

        // A new time of change: read again, but only once the store is reset.
        QVERIFY(setModified({before.st_mtim.tv_sec + 5, before.st_mtim.tv_nsec}));
        // Added before the reset as well, so the next query shows that neither a changed file nor
        // a new one is noticed until the folders are listed again.
        QVERIFY(writeFile(root() + u"/work/b.ics"_s, oneEvent("b", "Beta", "20260103T100000Z")));
        QCOMPARE(titles(), QStringList{u"Alpha"_s});
        store.resetStore();
        QCOMPARE(titles(), (QStringList{u"Omega"_s, u"Beta"_s}));

        QVERIFY(QFile::remove(path));
        store.resetStore();
        QCOMPARE(titles(), QStringList{u"Beta"_s});
    }

    // The folders are watched: the revision stays while nothing changes, and
    // moves when a file is added, removed or written (even to the same size
    // and time), after which the store answers with the change.
    void revisionMovesWhenACalendarChanges() {
        const QString path = root() + u"/work/a.ics"_s;
        QVERIFY(writeFile(path, oneEvent("a", "Alpha", "20260102T100000Z")));
        VdirCalendarStore store(root());
        const auto titles = [&store] { return titlesOfTheWeek(store); };
        // Taken before the first query, then again after it: reading the calendars must not move
        // the revision by itself.
        const quint64 first = QCoro::waitFor(store.revision());
        QCOMPARE(titles(), QStringList{u"Alpha"_s});
        QCOMPARE(QCoro::waitFor(store.revision()), first);

        QVERIFY(writeFile(root() + u"/work/b.ics"_s, oneEvent("b", "Beta", "20260103T100000Z")));
        const quint64 added = QCoro::waitFor(store.revision());
        // Only a difference is asked for, here and below; nothing relies on the number growing.
        QVERIFY(added != first);
        QCOMPARE(titles(), (QStringList{u"Alpha"_s, u"Beta"_s}));

        struct stat before {};
        QCOMPARE(::stat(QFile::encodeName(path).constData(), &before), 0);
        QVERIFY(writeFile(path, oneEvent("a", "Omega", "20260102T100000Z")));
        // Size and time are again what they were, so comparing files would find no change. Only
        // the watch can have seen the write, and the store has to parse the file again because of
        // it, with no reset in this test.
        const timespec times[2] = {{0, UTIME_OMIT}, before.st_mtim};
        QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
        const quint64 written = QCoro::waitFor(store.revision());
        QVERIFY(written != added);
        QCOMPARE(titles(), (QStringList{u"Omega"_s, u"Beta"_s}));

        QVERIFY(QFile::remove(path));
        QVERIFY(QCoro::waitFor(store.revision()) != written);
        QCOMPARE(titles(), QStringList{u"Beta"_s});
    }

    // Files synced from one server repeat their VTIMEZONE blocks; a block
    // seen before is not read again but its zone still places the file's
    // times, in the file's order among its other definitions. A zone that
    // only shares the name, or a block the quick look cannot vouch for, is
    // the file's own.
    void repeatedZoneBlocksKeepTheirZones() {
        // Used byte for byte in several of the files. The store reads them in name order, so a.ics
        // is the first to show it and b.ics the first to repeat it.
        const QByteArray plus3 = fixedZone("Orv/Test", "+0300");
        const QString folder = root() + u"/work/"_s;
        QVERIFY(writeFile(folder + u"a.ics"_s, calendarOf(plus3 + noonIn("A", "Orv/Test"))));
        QVERIFY(writeFile(folder + u"b.ics"_s, calendarOf(plus3 + noonIn("B", "Orv/Test"))));
        // The same name with another offset: noon is 07:00Z here. Keeping zones by name alone
        // would give 09:00Z from the block in a.ics.
        QVERIFY(writeFile(folder + u"c.ics"_s,
                          calendarOf(fixedZone("Orv/Test", "+0500") + noonIn("C", "Orv/Test"))));
        // A new zone stands before the repeated one, and the events use them in the opposite
        // order. If skipping the known block mixed up the two, D3 and D1 would swap 09:00Z and
        // 11:00Z.
        QVERIFY(writeFile(folder + u"d.ics"_s,
                          calendarOf(fixedZone("Orv/Other", "+0100") + plus3 +
                                     noonIn("D3", "Orv/Test") + noonIn("D1", "Orv/Other"))));
        // The same TZID twice (which a calendar must not do): the first holds.
        QVERIFY(writeFile(folder + u"e.ics"_s, calendarOf(plus3 + fixedZone("Orv/Test", "-0100") +
                                                          noonIn("E", "Orv/Test"))));
        // The lower-case lines are valid, as names in iCalendar ignore case, yet they differ from
        // the usual spelling. The zone still has to apply and give 08:00Z.
        QVERIFY(writeFile(
            folder + u"f.ics"_s,
            calendarOf(fixedZone("Orv/Test", "+0400", "begin:vtimezone", "end:vtimezone") +
                       noonIn("F", "Orv/Test"))));
        // The zone of f.ics in the usual spelling; both files must come to the same time.
        QVERIFY(writeFile(folder + u"g.ics"_s,
                          calendarOf(fixedZone("Orv/Test", "+0400") + noonIn("G", "Orv/Test"))));
        // Two calendars in one file, each with its own definition.
        QVERIFY(
            writeFile(folder + u"h.ics"_s,
                      calendarOf(fixedZone("Orv/Test", "+0200") + noonIn("H1", "Orv/Test")) +
                          calendarOf(fixedZone("Orv/Test", "+0600") + noonIn("H2", "Orv/Test"))));
        // One fresh store reads all eight files in one query, so what it remembers of a block from
        // one file is carried to the next.
        VdirCalendarStore store(root());
        QStringList placed;
        for (const CalendarStoreEvent& event :
             QCoro::waitFor(store.eventsOverlapping(newYear, newYear.addDays(7))))
            placed << event.title.value_or(QString()) + u' ' + iso(event.start);
        QCOMPARE(placed, (QStringList{u"A 2026-01-05T09:00:00Z"_s, u"B 2026-01-05T09:00:00Z"_s,
                                      u"C 2026-01-05T07:00:00Z"_s, u"D3 2026-01-05T09:00:00Z"_s,
                                      u"D1 2026-01-05T11:00:00Z"_s, u"E 2026-01-05T09:00:00Z"_s,
                                      u"F 2026-01-05T08:00:00Z"_s, u"G 2026-01-05T08:00:00Z"_s,
                                      u"H1 2026-01-05T10:00:00Z"_s, u"H2 2026-01-05T06:00:00Z"_s}));
    }

    // What libical is given leaves out the properties nothing reads; folded
    // lines, names in any case, parameters and nested alarms come through
    // as before.
    void eventsReadThroughOtherProperties() {
        // Both folds must join with nothing between, one by a space and one by a tab, so the title
        // is "Planning". The alarm has a DESCRIPTION of its own that must not replace the event's,
        // and DTEND stands after the alarm, so leaving the nested block too late would lose the
        // end.
        QVERIFY(writeFile(
            root() + u"/work/a.ics"_s,
            "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Orv tests//EN\r\nX-WR-CALNAME:Work\r\n"
            "BEGIN:VEVENT\r\nuid:planning@example.org\r\nDTSTAMP:20251201T000000Z\r\n"
            "ATTENDEE;CN=\"Ada, L\";ROLE=REQ-PARTICIPANT:mailto:ada@example.\r\n org\r\n"
            "Summary;LANGUAGE=en:Plan\r\n ning\r\nX-MICROSOFT-CDO-BUSYSTATUS:BUSY\r\n"
            "DESCRIPTION:Agenda\\nJoin at https://example.org/\r\n\tmeet\r\n"
            "LOCATION;ALTREP=\"cid:room\":Room 4\r\nURL:https://example.org/event\r\n"
            "ORGANIZER:mailto:grace@example.org\r\nDTSTART:20260105T100000Z\r\n"
            "BEGIN:VALARM\r\nACTION:DISPLAY\r\nDESCRIPTION:Reminder\r\nTRIGGER:-PT15M\r\n"
            "END:VALARM\r\nDTEND:20260105T110000Z\r\nSEQUENCE:3\r\nEND:VEVENT\r\n"
            "END:VCALENDAR\r\n"));
        VdirCalendarStore store(root());
        const QList<CalendarStoreEvent> events =
            QCoro::waitFor(store.eventsOverlapping(newYear, newYear.addDays(7)));
        QCOMPARE(events.size(), 1);
        const CalendarStoreEvent& event = events.first();
        QCOMPARE(event.identifier, u"planning@example.org"_s);
        QCOMPARE(event.title, u"Planning"_s);
        QCOMPARE(event.notes, u"Agenda\nJoin at https://example.org/meet"_s);
        QCOMPARE(event.location, u"Room 4"_s);
        QCOMPARE(event.url, QUrl(u"https://example.org/event"_s));
        QCOMPARE(iso(event.start), u"2026-01-05T10:00:00Z"_s);
        QCOMPARE(iso(event.end), u"2026-01-05T11:00:00Z"_s);
        QVERIFY(!event.isCancelled);
    }

    // Each event's texts come back as the file wrote them: an absent field
    // as none wherever it stands among the others, text beyond ASCII whole,
    // and the texts of two events in one file (a replacement among them)
    // each its own.
    void eventTextsAsWritten_data() {
        QTest::addColumn<QByteArray>("events");
        QTest::addColumn<QStringList>("expected");
        // There is no end or length, so each event is a moment at ten on 5 January, inside the
        // week. Only the texts differ between rows.
        const QByteArray start = "DTSTART:20260105T100000Z\r\n";
        QTest::newRow("all present")
            << QByteArray("BEGIN:VEVENT\r\nUID:u1\r\nSUMMARY:Plan\r\n"
                          "LOCATION:Room 4\r\nDESCRIPTION:Notes\r\n"
                          "URL:https://example.org/e\r\n" +
                          start + "END:VEVENT\r\n")
            << QStringList{u"u1|Plan|Room 4|Notes|https://example.org/e"_s};
        // A dash stands for an absent field, in the order UID, title, location, notes and link.
        QTest::newRow("only a uid")
            << QByteArray("BEGIN:VEVENT\r\nUID:u1\r\n" + start + "END:VEVENT\r\n")
            << QStringList{u"u1|-|-|-|-"_s};
        // Libical drops a property with an empty value.
        QTest::newRow("empty among present")
            << QByteArray("BEGIN:VEVENT\r\nUID:u1\r\nSUMMARY:\r\nLOCATION:Room\r\n"
                          "DESCRIPTION:\r\n" +
                          start + "END:VEVENT\r\n")
            << QStringList{u"u1|-|Room|-|-"_s};
        QTest::newRow("last field alone")
            << QByteArray("BEGIN:VEVENT\r\nUID:u1\r\nDESCRIPTION:Only notes\r\n" + start +
                          "END:VEVENT\r\n")
            << QStringList{u"u1|-|-|Only notes|-"_s};
        // Characters of two, three and four bytes in UTF-8. The last kind takes two units in a
        // QString, so a length or offset counted in bytes on one side and units on the other would
        // cut the texts in the wrong place.
        QTest::newRow("beyond ascii")
            << QByteArray(
                   "BEGIN:VEVENT\r\nUID:\xC3\xBC-1\r\nSUMMARY:Caf\xC3\xA9 \xF0\x9F\x8E\x89\r\n"
                   "LOCATION:\xE6\x9D\xB1\xE4\xBA\xAC\r\nDESCRIPTION:a\\nb\r\n" +
                   start + "END:VEVENT\r\n")
            << QStringList{u"\u00FC-1|Caf\u00E9 \U0001F389|\u6771\u4EAC|a\nb|-"_s};
        // The bracket is never closed, so this cannot be parsed as a URL. The link is dropped and
        // the event is kept.
        QTest::newRow("link that is no URL")
            << QByteArray("BEGIN:VEVENT\r\nUID:u1\r\nSUMMARY:T\r\nURL:http://[bad\r\n" + start +
                          "END:VEVENT\r\n")
            << QStringList{u"u1|T|-|-|-"_s};
        // The second occurrence, at ten on the 6th, is replaced by one at noon. The replacement
        // has no location and must show none: it does not take over "Room 1" from the event it
        // stands in for.
        QTest::newRow("a replacement's own texts")
            << QByteArray("BEGIN:VEVENT\r\nUID:r\r\nSUMMARY:Weekly\r\nLOCATION:Room 1\r\n" + start +
                          "RRULE:FREQ=DAILY;COUNT=2\r\nEND:VEVENT\r\n"
                          "BEGIN:VEVENT\r\nUID:r\r\nSUMMARY:Moved\r\n"
                          "RECURRENCE-ID:20260106T100000Z\r\nDTSTART:20260106T120000Z\r\n"
                          "END:VEVENT\r\n")
            << QStringList{u"r|Weekly|Room 1|-|-"_s, u"r|Moved|-|-|-"_s};
    }

    void eventTextsAsWritten() {
        QFETCH(QByteArray, events);
        QFETCH(QStringList, expected);
        QVERIFY(writeFile(root() + u"/work/a.ics"_s, calendarOf(events)));
        VdirCalendarStore store(root());
        QStringList found;
        // Shows an absent text as a dash, so it stays distinct from a text that is present but
        // empty, which would leave nothing between the bars.
        const auto shown = [](const std::optional<QString>& text) { return text.value_or(u"-"_s); };
        for (const CalendarStoreEvent& event :
             QCoro::waitFor(store.eventsOverlapping(newYear, newYear.addDays(7)))) {
            found << QStringList{event.identifier, shown(event.title), shown(event.location),
                                 shown(event.notes), event.url ? event.url->toString() : u"-"_s}
                         .join(u'|');
        }
        QCOMPARE(found, expected);
    }

    // An event called off (STATUS:CANCELLED) is listed, marked, with each
    // of its occurrences.
    void cancelledEventIsMarked() {
        QVERIFY(writeFile(root() + u"/work/a.ics"_s,
                          calendarOf("BEGIN:VEVENT\r\nUID:a\r\nSUMMARY:Off\r\nSTATUS:CANCELLED\r\n"
                                     "DTSTART:20260105T100000Z\r\nDURATION:PT1H\r\n"
                                     "RRULE:FREQ=DAILY;COUNT=2\r\nEND:VEVENT\r\n")));
        VdirCalendarStore store(root());
        const QList<CalendarStoreEvent> events =
            QCoro::waitFor(store.eventsOverlapping(newYear, newYear.addDays(7)));
        // The status is given once, on the repeating event, and both days of the rule must carry
        // it.
        QCOMPARE(events.size(), 2);
        QVERIFY(events[0].isCancelled && events[1].isCancelled);
    }

    void accessFollowsTheFolder() {
        // A folder that does not exist is not an error: the status says that nothing is decided
        // yet, and a query gives an empty list.
        VdirCalendarStore missing(root() + u"/none"_s);
        QCOMPARE(missing.accessStatus(), PermissionStatus::NotDetermined);
        QVERIFY(QCoro::waitFor(missing.eventsOverlapping(newYear, newYear.addDays(1))).isEmpty());
        VdirCalendarStore present(root());
        QCOMPARE(present.accessStatus(), PermissionStatus::Granted);
        // A plain file where the folder should be is told apart from a missing one and counts as
        // access denied.
        QVERIFY(writeFile(root() + u"/file"_s, "x"));
        QCOMPARE(VdirCalendarStore(root() + u"/file"_s).accessStatus(), PermissionStatus::Denied);
    }

    // An event with no start is skipped; one with no UID is listed with a
    // UUID of its own.
    void eventsWithoutStartOrUid() {
        // The event without a start comes first, so skipping it must not end the reading of the
        // file. The one without a UID has no end either and is still listed.
        QVERIFY(writeFile(root() + u"/work/a.ics"_s,
                          "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VEVENT\r\nUID:nostart\r\n"
                          "SUMMARY:No start\r\nEND:VEVENT\r\nBEGIN:VEVENT\r\nSUMMARY:No uid\r\n"
                          "DTSTART:20260102T100000Z\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n"));
        VdirCalendarStore store(root());
        FakeClock clock(newYear);
        CalendarService service(store, clock);
        const QList<CalendarEventSnapshot> events = QCoro::waitFor(service.eventsForward(7));
        QCOMPARE(events.size(), 1);
        QCOMPARE(events.first().title, u"No uid"_s);
        // fromString gives a null UUID for text that is not one, so this checks the form of the id
        // without knowing its value.
        QVERIFY(!QUuid::fromString(events.first().id).isNull());
    }

private:
    // Valid only once init has made the folder, as it reads the optional without a check.
    QString root() const { return m_root->path(); }

    // Owns the folder and its files. Being optional, it can be replaced before each row, and the
    // last folder goes with the test object.
    std::optional<QTemporaryDir> m_root;
};

ORV_TEST_MAIN(VdirCalendarStoreTest)
#include "tst_VdirCalendarStore.moc"
