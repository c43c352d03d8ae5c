// SPDX-License-Identifier: GPL-3.0-or-later
// What the event row decides: running and past around the event's edges,
// the day label by the local day (in two time zones, across a month end),
// and the meeting chip by host alone.

#include "Core/Search/LoadMoreRowData.h"
#include "OrvTest.h"
#include "PersonalInfo/Calendar/CalendarEventSnapshot.h"
#include "PersonalInfo/Calendar/Launcher/EventResult.h"
#include "PersonalInfo/Calendar/Launcher/EventRowData.h"
#include "PersonalInfo/Calendar/Views/EventRowFacts.h"
#include "PersonalInfo/PersonalInfoViewServices.h"
#include "Platform/fake/FakeClock.h"
#include "ScopedEnvironmentVariable.h"

#include <QQmlEngine>
#include <QSignalSpy>

#include <ctime>
#include <optional>

using namespace Qt::StringLiterals;
using namespace Orv;
using namespace Orv::Testing;

namespace {

// 22:30 UTC on the last day of March: already 1 April, 00:30, in Madrid.
const QDateTime monthEnd(QDate(2026, 3, 31), QTime(22, 30), Qt::UTC);

// The year is fixed at 2026, the year of `monthEnd`, so the weekdays in the expected labels hold:
// 3 April is a Friday and 24 March a Tuesday.
QDateTime utc(int month, int day, int hour, int minute = 0) {
    return QDateTime(QDate(2026, month, day), QTime(hour, minute), Qt::UTC);
}

// Sets TZ for the scope, and makes the C library read it on the way in and out.
class TimeZoneScope {
public:
    // Changing the environment is not enough: the C library keeps the zone it last read, so
    // `tzset()` has to follow the change.
    explicit TimeZoneScope(const QByteArray& zone) {
        m_variable.emplace("TZ", zone);
        ::tzset();
    }
    // The reset comes before `tzset()`. Left to the member's own destructor, which runs after this
    // body, the variable would still hold the scope's zone when the C library reads it again. That
    // is why the member is an optional.
    ~TimeZoneScope() {
        m_variable.reset();
        ::tzset();
    }
    TimeZoneScope(const TimeZoneScope&) = delete;
    TimeZoneScope& operator=(const TimeZoneScope&) = delete;

private:
    std::optional<ScopedEnvironmentVariable> m_variable;
};

} // namespace

// QTest keeps column values by meta type, so the optionals used as columns are declared to it, at
// global scope as the macro demands.
Q_DECLARE_METATYPE(std::optional<Orv::TileTint>)
Q_DECLARE_METATYPE(std::optional<QString>)

class EventRowFactsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // A timed event runs from its start, included, to its end, excluded, and is past only once its
    // end lies strictly before now. An all-day event is neither, wherever now falls.
    void runningAndPast_data() {
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<QDateTime>("end");
        QTest::addColumn<bool>("allDay");
        QTest::addColumn<bool>("running");
        QTest::addColumn<bool>("past");
        const QDateTime now = monthEnd;
        QTest::newRow("starts exactly now") << now << now.addSecs(1800) << false << true << false;
        // 22:00 to 22:30, seen at 22:30: no longer running and not yet past, so both flags are
        // false at this one instant.
        QTest::newRow("ends exactly now") << now.addSecs(-1800) << now << false << false << false;
        QTest::newRow("ended a minute ago")
            << now.addSecs(-3600) << now.addSecs(-60) << false << false << true;
        QTest::newRow("later today")
            << now.addSecs(60) << now.addSecs(600) << false << false << false;
        // Ended 46 and a half hours before now, which would make a timed event past; the all-day
        // flag alone keeps it false.
        QTest::newRow("all day on a past day")
            << utc(3, 29, 0) << utc(3, 30, 0) << true << false << false;
        QTest::newRow("all day around now")
            << utc(3, 31, 0) << utc(4, 1, 0) << true << false << false;
    }
    void runningAndPast() {
        QFETCH(QDateTime, start);
        QFETCH(QDateTime, end);
        QFETCH(bool, allDay);
        QFETCH(bool, running);
        QFETCH(bool, past);
        // These answers compare instants, so the zone must not alter them. At `monthEnd` the two
        // zones are on different local days, which would show up any dependence on the day.
        for (const QByteArray& zone : {QByteArray("UTC"), QByteArray("Europe/Madrid")}) {
            const TimeZoneScope scope(zone);
            const FakeClock clock(monthEnd);
            QCOMPARE(EventRowFacts::isRunning(start, end, allDay, clock.now()), running);
            QCOMPARE(EventRowFacts::isPast(end, allDay, clock.now()), past);
        }
    }

    // The label is empty for today, a word for the day on either side, and weekday, month and day
    // for others, whether ahead or behind.
    void dayLabel_data() {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<QString>("expected");
        // Today is 31 March in UTC.
        QTest::newRow("UTC, yesterday") << QByteArray("UTC") << utc(3, 30, 23) << u"Yesterday"_s;
        QTest::newRow("UTC, today") << QByteArray("UTC") << utc(3, 31, 8) << QString();
        // Only 1 hour 40 minutes after now, yet tomorrow: the label counts calendar days and not
        // spans of 24 hours.
        QTest::newRow("UTC, tomorrow") << QByteArray("UTC") << utc(4, 1, 0, 10) << u"Tomorrow"_s;
        QTest::newRow("UTC, three days ahead")
            << QByteArray("UTC") << utc(4, 3, 9) << u"Fri, Apr 3"_s;
        QTest::newRow("UTC, last week") << QByteArray("UTC") << utc(3, 24, 9) << u"Tue, Mar 24"_s;
        // Today is 1 April in Madrid (UTC+2).
        QTest::newRow("Madrid, yesterday (a UTC today)")
            << QByteArray("Europe/Madrid") << utc(3, 31, 8) << u"Yesterday"_s;
        // 22:15 UTC is 00:15 on 1 April in Madrid, the same local day as now at 00:30, so there is
        // no label.
        QTest::newRow("Madrid, today (a UTC yesterday)")
            << QByteArray("Europe/Madrid") << utc(3, 31, 22, 15) << QString();
        // 22:00 UTC on 1 April is 00:00 on 2 April in Madrid, the first instant of its tomorrow.
        QTest::newRow("Madrid, tomorrow from midnight")
            << QByteArray("Europe/Madrid") << utc(4, 1, 22) << u"Tomorrow"_s;
        // 00:30 on 4 April in Madrid; a label taken from the UTC date would read "Fri, Apr 3".
        QTest::newRow("Madrid, three days ahead")
            << QByteArray("Europe/Madrid") << utc(4, 3, 22, 30) << u"Sat, Apr 4"_s;
        // A multi-day event is labelled by its start alone.
        QTest::newRow("Madrid, began yesterday")
            << QByteArray("Europe/Madrid") << utc(3, 30, 23) << u"Yesterday"_s;
    }
    void dayLabel() {
        QFETCH(QByteArray, zone);
        QFETCH(QDateTime, start);
        QFETCH(QString, expected);
        // The zone has to be set before `dayLabel` turns the instants into local days. The locale
        // is passed in, so the date format does not follow the machine's.
        const TimeZoneScope scope(zone);
        const FakeClock clock(monthEnd);
        QCOMPARE(EventRowFacts::dayLabel(start, clock.now(), QLocale(u"en_US"_s)), expected);
    }

    void chip_data() {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("label");
        QTest::addColumn<std::optional<TileTint>>("tint");
        // Left empty: the chip has no tint of a known service, as in each "Join" row below.
        const std::optional<TileTint> accent;
        QTest::newRow("zoom") << u"https://zoom.us/j/1"_s << u"Zoom"_s
                              << std::optional(TileTint::Blue);
        QTest::newRow("zoom sub-domain, any path")
            << u"https://us02web.zoom.us/my/room"_s << u"Zoom"_s << std::optional(TileTint::Blue);
        QTest::newRow("zoom upper case")
            << u"https://ACME.ZOOM.US/j/1"_s << u"Zoom"_s << std::optional(TileTint::Blue);
        // The host ends in "zoom.us" but not in ".zoom.us", so a plain suffix test would wrongly
        // match it.
        QTest::newRow("zoom look-alike") << u"https://notzoom.us/j/1"_s << u"Join"_s << accent;
        QTest::newRow("zoom inside another domain")
            << u"https://zoom.us.example.com/j/1"_s << u"Join"_s << accent;
        QTest::newRow("meet") << u"https://meet.google.com/abc"_s << u"Meet"_s
                              << std::optional(TileTint::Green);
        // Meet matches its exact host only, unlike Zoom and Webex, which take sub-domains too.
        QTest::newRow("meet on another google host")
            << u"https://x.meet.google.com/abc"_s << u"Join"_s << accent;
        QTest::newRow("teams, path not tested") << u"https://Teams.Microsoft.com/l/chat"_s
                                                << u"Teams"_s << std::optional(TileTint::Purple);
        QTest::newRow("teams on another host")
            << u"https://teams.live.com/meet/1"_s << u"Join"_s << accent;
        QTest::newRow("webex") << u"https://webex.com/meet"_s << u"Webex"_s
                               << std::optional(TileTint::Indigo);
        QTest::newRow("webex sub-domain")
            << u"https://acme.my.webex.com/j"_s << u"Webex"_s << std::optional(TileTint::Indigo);
        QTest::newRow("around") << u"https://meet.around.co/r/x"_s << u"Around"_s
                                << std::optional(TileTint::Pink);
        QTest::newRow("whereby") << u"https://whereby.com/room"_s << u"Whereby"_s
                                 << std::optional(TileTint::Teal);
        QTest::newRow("another host") << u"https://example.org/call"_s << u"Join"_s << accent;
        // A `tel:` link parses to a URL with an empty host, which falls through to "Join" like an
        // unknown one.
        QTest::newRow("no host") << u"tel:+155501099"_s << u"Join"_s << accent;
        QTest::newRow("empty") << QString() << u"Join"_s << accent;
    }
    void chip() {
        QFETCH(QString, url);
        QFETCH(QString, label);
        QFETCH(std::optional<TileTint>, tint);
        // The parentheses round the expected chip keep the macro from splitting its braces at the
        // comma.
        QCOMPARE(EventRowFacts::chip(QUrl(url)), (EventRowFacts::Chip{label, tint}));
    }

    // The object the row holds: the data an event result hands it, read
    // on the wall clock when no engine gives one (a preview).
    void readsAnEventsDetails() {
        const QDateTime now = QDateTime::currentDateTimeUtc();
        // Filled by position, so the values must follow the order of the struct's fields. The
        // event spans ten minutes either side of the wall clock, which leaves a slow run ample
        // room.
        CalendarEventSnapshot event{u"e1"_s,          u"Standup"_s, now.addSecs(-600),
                                    now.addSecs(600), u""_s,        std::nullopt,
                                    std::nullopt,     false,        QUrl(u"https://zoom.us/j/1"_s)};
        EventRowFacts facts;
        // The QML engine makes this call for objects it builds; this one is built in C++, so the
        // test makes it.
        facts.componentComplete();
        facts.setRowData(QVariant::fromValue(EventRowData{event}));
        QVERIFY(facts.isEvent());
        QVERIFY(facts.isRunning());
        QVERIFY(!facts.isPast());
        QCOMPARE(facts.chipLabel(), u"Zoom"_s);
        QCOMPARE(facts.chipTint(), u"blue"_s);
        QVERIFY(!facts.calendarColor().isValid());
        QVERIFY(!facts.startTime().isEmpty());

        // Another renderer's data.
        facts.setRowData(QVariant::fromValue(LoadMoreRowData{.label = u"Load more"_s}));
        // Data of another type must clear what the event left behind, or a reused row would go on
        // showing the Zoom chip.
        QVERIFY(!facts.isEvent());
        QVERIFY(!facts.hasChip());
        QVERIFY(!facts.calendarColor().isValid());
    }

    // The list hands a shown row its result again at each publish: the same
    // event signals no change (the row's bindings are not run again) until
    // the clock moves what follows it, which shows as if first given.
    void theSameEventGivenAgain() {
        // The engine and clock are declared before `facts`, so they outlive it. Setting the
        // object's context ties it to the engine, and through that to the installed fake clock in
        // place of the wall clock.
        QQmlEngine engine;
        FakeClock clock(utc(3, 30, 8, 50));
        PersonalInfoViewServices::install(engine, clock);
        EventRowFacts facts;
        QQmlEngine::setContextForObject(&facts, engine.rootContext());
        facts.componentComplete();
        CalendarEventSnapshot event;
        event.id = u"e1"_s;
        event.title = u"Standup"_s;
        event.startDate = utc(3, 30, 9);
        event.endDate = utc(3, 30, 9, 30);
        // Captures `event` by reference, so edits made further down reach the next call. Each call
        // wraps a new `QVariant`, so sameness has to be judged by value.
        const auto given = [&] { facts.setRowData(QVariant::fromValue(EventRowData{event})); };
        given();
        const QString startTime = facts.startTime();
        QVERIFY(!facts.isRunning());
        // Made after the first `given()`, so the signal for the first reading is not counted. The
        // counts below are running totals.
        QSignalSpy changed(&facts, &EventRowFacts::changed);

        given();
        QCOMPARE(changed.count(), 0);
        // 09:05 falls inside 09:00 to 09:30, so the same event now reads as running, and that is
        // worth one signal.
        clock.setNow(utc(3, 30, 9, 5));
        given();
        QCOMPARE(changed.count(), 1);
        QVERIFY(facts.isRunning());
        // Noon the next day changes running, past and the day label together, still with a single
        // signal.
        clock.setNow(utc(3, 31, 12));
        given();
        QCOMPARE(changed.count(), 2);
        QVERIFY(!facts.isRunning());
        QVERIFY(facts.isPast());
        QCOMPARE(facts.dayLabel(), u"Yesterday"_s);
        QCOMPARE(facts.startTime(), startTime);

        // Another event: read afresh.
        event.title = u"Retro"_s;
        // The id stays "e1": a new title and new times are enough for the event to count as
        // changed. At noon, 13:00 the same day is neither past nor in need of a day label.
        event.startDate = utc(3, 31, 13);
        event.endDate = utc(3, 31, 14);
        given();
        QCOMPARE(changed.count(), 3);
        QVERIFY(!facts.isPast());
        QVERIFY(facts.dayLabel().isEmpty());
        QVERIFY(facts.startTime() != startTime);
    }

    // What the row reads of an event result's `eventRowData`, by the names
    // it reads them by: the location only when there is one, and the
    // calendar's label even for an empty calendar title.
    void eventResultsRowData_data() {
        QTest::addColumn<std::optional<QString>>("location");
        QTest::addColumn<std::optional<QString>>("calendarTitle");
        QTest::addColumn<bool>("hasCalendarTitle");
        const std::optional<QString> none;
        QTest::newRow("both") << std::optional(u"Room 4"_s) << std::optional(u"Work"_s) << true;
        QTest::newRow("neither") << none << none << false;
        // The optional is set but holds an empty string. The title alone would read the same as
        // having none, so `hasCalendarTitle` tells the two apart.
        QTest::newRow("empty calendar title") << none << std::optional(QString()) << true;
    }
    void eventResultsRowData() {
        QFETCH(std::optional<QString>, location);
        QFETCH(std::optional<QString>, calendarTitle);
        QFETCH(bool, hasCalendarTitle);
        CalendarEventSnapshot event;
        event.id = u"e1"_s;
        event.title = u"Offsite"_s;
        event.startDate = utc(3, 2, 0);
        event.endDate = utc(3, 3, 0);
        event.isAllDay = true;
        event.location = location;
        event.calendarTitle = calendarTitle;
        // Kept in a local because `read` takes a pointer into it on each call.
        const QVariant rowData = EventResult(event).rowData();
        // Null when the type held has no meta-object, so the check has to come before `read` uses
        // it.
        const QMetaObject* type = rowData.metaType().metaObject();
        QVERIFY(type);
        // An unknown name gives index -1, then an invalid property and an invalid `QVariant`, so a
        // renamed property fails its comparison below instead of crashing.
        const auto read = [&](const char* name) {
            return type->property(type->indexOfProperty(name)).readOnGadget(rowData.constData());
        };
        QCOMPARE(read("kind"), QVariant(u"calendarEvent"_s));
        QCOMPARE(read("title"), QVariant(u"Offsite"_s));
        QCOMPARE(read("isAllDay"), QVariant(true));
        // A missing location reads as an empty string.
        QCOMPARE(read("location"), QVariant(location.value_or(QString())));
        QCOMPARE(read("hasCalendarTitle"), QVariant(hasCalendarTitle));
        QCOMPARE(read("calendarTitle"), QVariant(calendarTitle.value_or(QString())));
    }
};

// The `.moc` include that follows is needed because the `Q_OBJECT` class is defined in a source
// file and not in a header.
ORV_TEST_MAIN(EventRowFactsTest)
#include "tst_EventRowFacts.moc"
