// SPDX-License-Identifier: GPL-3.0-or-later
// The calendar in the launcher over the fake store: the root rows with and
// without access, the agenda in its mode, the event texts, and the commands
// the rows run, registered as the application registers them.

#include "Core/Formatting/DateStyles.h"
#include "Core/Search/SearchModel.h"
#include "CountingDateFormatter.h"
#include "LogCapture.h"
#include "OrvTest.h"
#include "PersonalInfo/Calendar/Launcher/CalendarInstall.h"
#include "PersonalInfo/Calendar/Launcher/CalendarProvider.h"
#include "PersonalInfo/Calendar/Launcher/EventResult.h"
#include "PersonalInfo/Calendar/Launcher/EventTexts.h"
#include "PersonalInfo/Calendar/Launcher/JoinNextMeetingResult.h"
#include "Platform/fake/FakeApplicationLauncher.h"
#include "Platform/fake/FakeCalendarStore.h"
#include "Platform/fake/FakeClipboard.h"
#include "Platform/fake/FakeDefaultApplications.h"
#include "Platform/fake/FakeUserEventTime.h"
#include "ScopedEnvironmentVariable.h"
#include "SearchFakes.h"

#include <QCoro/QCoroTask>

#include <ctime>

using namespace Qt::StringLiterals;
using namespace Orv;
using namespace Orv::Testing;

namespace {

using Status = PermissionStatus;

// Makes a store event whose end is its start plus a number of minutes, so a length of 30 from
// 09:10 ends at 09:40. The calendar title is fixed to "Work", which is why the expected subtitles
// close with that word. Without a location the field stays unset and the subtitle has no part for
// it.
CalendarStoreEvent storeEvent(const QString& id, const QString& title, const QDateTime& start,
                              qint64 minutes, std::optional<QString> location = std::nullopt) {
    CalendarStoreEvent made;
    made.identifier = id;
    made.title = title;
    made.start = start;
    made.end = start.addSecs(minutes * 60);
    made.location = std::move(location);
    made.calendarTitle = u"Work"_s;
    return made;
}

QStringList ids(const SearchResultList& results) {
    return idsOf(results);
}

} // namespace

// Each test starts from a fresh set of fakes that installCalendar wires into one provider and its
// commands. Tests then come in by three ways: they ask m_provider directly, search through
// m_harness, or perform a command by its id. What happened is read back from the fakes: queries of
// the store, calls on the clipboard, launches and log lines.
class CalendarProviderTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test runs the test functions on one object and calls this before each data row, so
    // whatever a row changed must be set anew here. The fakes are replaced only after cleanup()
    // has dropped the provider and the harness that were using the old ones.
    void init() {
        m_harness = std::make_unique<SearchHarness>();
        m_store = std::make_unique<FakeCalendarStore>();
        m_clipboard = std::make_unique<FakeClipboard>();
        m_launcher = std::make_unique<FakeApplicationLauncher>();
        m_defaults = std::make_unique<FakeDefaultApplications>();
        m_requests = 0;
        m_dates = std::make_unique<CountingDateFormatter>();
        // An arbitrary value that openURL() and openApp() expect to find again as the timestamp of
        // what was opened, which proves that the time of the user's event is handed on.
        m_eventTime.time = 4242;
        // Cleared for the next test, as a row of requestAccess() may have left it true.
        m_grantOnRequest = false;
        m_provider =
            installCalendar(m_harness->contributions, m_harness->commands,
                            CalendarServices{*m_store, m_harness->clock, *m_clipboard, *m_launcher,
                                             *m_defaults, m_eventTime,
                                             [this]() -> QCoro::Task<PermissionStatus> {
                                                 // Counts the requests, so that requestAccess() can
                                                 // tell one from several.
                                                 ++m_requests;
                                                 // The user's answer is played by changing the
                                                 // store's status before it is read. Without the
                                                 // grant the status stays as the test set it, and
                                                 // that same status is returned.
                                                 if (m_grantOnRequest)
                                                     m_store->setAccessStatus(Status::Granted);
                                                 co_return m_store->accessStatus();
                                             },
                                             *m_dates});
        // The load-more and access commands are expected to raise this model's searchGeneration,
        // so the provider has to know the model before a test performs them.
        m_provider->setSearchModel(&m_harness->model);
        // Ties the fixed date in soon() to the harness clock, which must therefore start at 09:00
        // UTC on 2026-01-01. If the two drift apart the failure shows here, and Qt Test skips the
        // test function, instead of many windows and ids being wrong later.
        QCOMPARE(m_harness->clock.now().addSecs(10 * 60), soon());
    }
    // The provider and the harness go before the fakes they were set up with, which live on until
    // the next init() replaces them. m_provider is a shared pointer, so its reset gives up only
    // the test's own share.
    void cleanup() {
        m_provider.reset();
        m_harness.reset();
    }

    // The root: the mode entry row for the beginning of a calendar word, the
    // join row (or "No Upcoming Meeting") for a text that fits a meeting
    // word, the access row beside the entry without access.
    void root_data() {
        QTest::addColumn<QString>("query");
        QTest::addColumn<bool>("access");
        QTest::addColumn<bool>("meeting");
        QTest::addColumn<QStringList>("expected");
        const QString entry = u"orv.calendar.entry"_s;
        const QString join = u"orv.calendar.joinNext"_s;
        const QString noMeeting = u"orv.calendar.noUpcomingMeeting"_s;
        const QString access = u"orv.calendar.requestAccess"_s;
        // A meeting is at hand in this row, yet a calendar word brings only the entry: the join
        // row needs a meeting word.
        QTest::newRow("sched") << u"sched"_s << true << true << QStringList{entry};
        // The lists are compared in order, so the entry must come before the access row.
        QTest::newRow("sched without access")
            << u"sched"_s << false << true << QStringList{entry, access};
        // Spaces around the text and its case don't count, so this is matched as "cal".
        QTest::newRow("Cal, in any case") << u"  Cal "_s << true << false << QStringList{entry};
        // The typed text has to be the beginning of a calendar word. One letter too many and
        // neither the entry nor another row appears.
        QTest::newRow("calendars begins no word")
            << u"calendars"_s << true << true << QStringList{};
        QTest::newRow("join") << u"join"_s << true << true << QStringList{join};
        QTest::newRow("join without a meeting")
            << u"join"_s << true << false << QStringList{noMeeting};
        // Without access a meeting word gives no row at all, neither the access row nor "No
        // Upcoming Meeting", since nothing is known about the meetings.
        QTest::newRow("join without access") << u"join"_s << false << true << QStringList{};
        // A meeting word counts only at the start of the text. Here "next" comes second, and the
        // whole is no beginning of a calendar word either.
        QTest::newRow("calendar next") << u"calendar next"_s << true << true << QStringList{};
        // Text may follow the meeting word: "next" opens the query and the rest doesn't prevent
        // the join row.
        QTest::newRow("next meeting with Ana")
            << u"next meeting with Ana"_s << true << true << QStringList{join};
        // One letter is enough when it begins a meeting word, here "join".
        QTest::newRow("j") << u"j"_s << true << true << QStringList{join};
        // Trimmed, this is empty, and an empty text is formally the beginning of every word. It
        // must still give no rows.
        QTest::newRow("spaces") << u"   "_s << true << true << QStringList{};
        QTest::newRow("empty") << QString() << false << true << QStringList{};
    }
    // Asks the provider itself, so the rows are those it offers before the launcher filters them
    // by title. That further step belongs to root_throughTheLauncher().
    void root() {
        QFETCH(QString, query);
        QFETCH(bool, access);
        QFETCH(bool, meeting);
        QFETCH(QStringList, expected);
        m_store->setAccessStatus(access ? Status::Granted : Status::Denied);
        if (meeting)
            m_store->setEvents({zoomMeeting()});
        QCOMPARE(ids(QCoro::waitFor(m_provider->search(SearchQuery(query)))), expected);
    }

    // What it says it answers from memory (so that the launcher asks it at
    // once) it answers on the turn it is asked: all but the next meeting
    // with access, which reads the calendars, and the agenda.
    void answersFromMemory_data() {
        QTest::addColumn<QString>("query");
        QTest::addColumn<bool>("inMode");
        QTest::addColumn<bool>("access");
        QTest::addColumn<bool>("fromMemory");
        QTest::newRow("an entry word") << u"sched"_s << false << true << true;
        QTest::newRow("other text") << u"notes"_s << false << true << true;
        QTest::newRow("empty") << QString() << false << true << true;
        // With access, the join row depends on which meeting is next, so the provider can't
        // promise an answer on the same turn.
        QTest::newRow("a meeting word") << u"  Next "_s << false << true << false;
        QTest::newRow("a meeting word's beginning") << u"j"_s << false << true << false;
        // The missing access alone settles the answer, with no need to read a calendar.
        QTest::newRow("a meeting word without access") << u"join"_s << false << false << true;
        // The same empty text is answered from memory at the root but not in the mode, where it
        // stands for the whole agenda.
        QTest::newRow("the agenda") << QString() << true << true << false;
    }
    // The mode passed with the query is what turns it into an agenda question; without it the text
    // is taken as a root search.
    void answersFromMemory() {
        QFETCH(QString, query);
        QFETCH(bool, inMode);
        QFETCH(bool, access);
        QFETCH(bool, fromMemory);
        m_store->setAccessStatus(access ? Status::Granted : Status::Denied);
        verifyAnswersFromMemory(
            *m_provider, inMode ? SearchQuery(query, m_provider->mode()) : SearchQuery(query),
            fromMemory);
    }

    // The join row names the meeting, its start in the short time style and
    // the link's host; a link without a host reads "Meeting".
    void joinRow_subtitle() {
        // The meeting starts ten minutes after the clock's now and carries its link in the URL
        // field, so it is the next one. The expected time is worded with the same DateStyles call,
        // which keeps the test independent of the locale.
        m_store->setEvents({zoomMeeting()});
        const SearchResultList results = QCoro::waitFor(m_provider->search(SearchQuery(u"join"_s)));
        QCOMPARE(results.size(), 1);
        QCOMPARE(results[0]->title(), u"Join Next Meeting"_s);
        QCOMPARE(results[0]->subtitle(),
                 u"Standup · "_s + DateStyles::shortTime(zoomMeeting().start) + u" · zoom.us"_s);
        // The row carries the link itself as a typed QUrl argument; the command that receives it
        // opens nothing for a plain text, as openURL() shows.
        const CommandInvocation invocation = results[0]->primaryInvocation();
        QCOMPARE(invocation.id.value, u"orv.calendar.openURL"_s);
        QCOMPARE(*commandArgument<QUrl>(invocation.argument), QUrl(u"https://zoom.us/j/123"_s));
        // Three slashes leave the host part of the URL empty, which is the case the fallback word
        // is for.
        QCOMPARE(JoinNextMeetingResult::hostText(QUrl(u"https:///path"_s)), u"Meeting"_s);
    }

    // The launcher keeps what matches: "join next" begins the row's title,
    // "next meeting with Ana" matches nothing of it and is dropped.
    void root_throughTheLauncher_data() {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("join next") << u"join next"_s << QStringList{u"orv.calendar.joinNext"_s};
        QTest::newRow("next meeting with Ana") << u"next meeting with Ana"_s << QStringList{};
    }
    // Takes the whole way through the search model, where a row the provider offers may still be
    // dropped. The status isn't set here, so the row relies on the fake store starting with
    // access.
    void root_throughTheLauncher() {
        QFETCH(QString, query);
        QFETCH(QStringList, expected);
        m_store->setEvents({zoomMeeting()});
        m_harness->search(query);
        finishSearch();
        QCOMPARE(ids(m_harness->model.results()), expected);
    }

    // The agenda: events in the service's order and "Show more events…", or
    // the titles holding the filter, or one state row.
    void agenda_data() {
        QTest::addColumn<QString>("query");
        QTest::addColumn<int>("events");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<QString>("stateTitle");
        QTest::addColumn<QString>("stateSubtitle");
        // The events lie on the first five days from now, so they all fit the window of seven
        // days. The row for more events follows them only because no filter is typed.
        QTest::newRow("five events")
            << QString() << 5 << QStringList{eventId(0), eventId(1), eventId(2),
                                             eventId(3), eventId(4), u"orv.calendar.loadMore"_s}
            << QString() << QString();
        // The filter is trimmed and compared without case, and may match inside a title: "Standup"
        // (e0) and "Team standup" (e3) stay. With a filter that matches, no row for more events is
        // added.
        QTest::newRow("STANDUP, in any case")
            << u" STANDUP "_s << 5 << QStringList{eventId(0), eventId(3)} << QString() << QString();
        // The state row's id and title both carry the text as typed, with its capital letter.
        QTest::newRow("no match, quoted as typed")
            << u"Retro"_s << 5 << QStringList{u"orv.calendar.noMatches.Retro"_s}
            << u"No events matching “Retro”"_s
            << u"No matching events in the loaded 7-day agenda"_s;
        QTest::newRow("no events")
            << QString() << 0 << QStringList{u"orv.calendar.emptyAgenda"_s}
            << u"No events in the next 7 days"_s << u"Open Calendar or load another 7 days"_s;
    }
    // An empty stateTitle marks the rows that expect events; otherwise the single result is a
    // state row and its texts and actions are checked too.
    void agenda() {
        QFETCH(QString, query);
        QFETCH(int, events);
        QFETCH(QStringList, expected);
        QFETCH(QString, stateTitle);
        QFETCH(QString, stateSubtitle);
        // Takes the first so many events: 0 gives an empty store and 5 gives them all.
        m_store->setEvents(agendaEvents().mid(0, events));
        const SearchResultList results = agendaFor(query);
        QCOMPARE(ids(results), expected);
        // The comparison above returns from the test when it fails, and no row expects an empty
        // list, so there is a last result here.
        const std::shared_ptr<const SearchResult>& last = results.constLast();
        if (!stateTitle.isEmpty()) {
            QCOMPARE(last->title(), stateTitle);
            QCOMPARE(last->subtitle(), stateSubtitle);
            QVERIFY(last->keepsPanelOpen());
            const QList<ResultAction> actions = last->actions();
            // A state row offers two actions, and the second, on the M key, loads more. Its
            // argument is the whole new length and not the step: 7 days loaded and 7 more make 14.
            QCOMPARE(actions.size(), 2);
            QCOMPARE(actions[1].shortcut, Qt::Key_M);
            QCOMPARE(*commandArgument<int>(actions[1].invocation.argument), 14);
            QVERIFY(actions[1].keepsPanelOpen);
        } else if (query.isEmpty()) {
            // Only the unfiltered agenda ends in this row. It asks for 14 days like the state
            // rows' second action does.
            QCOMPARE(last->title(), u"Show more events…"_s);
            QCOMPARE(*commandArgument<int>(last->primaryInvocation().argument), 14);
        }
    }

    // Events are in the store on purpose: they must neither show nor be asked for. The empty list
    // of queries proves that the status was looked at first.
    void agenda_withoutAccess_isTheAccessRow() {
        m_store->setAccessStatus(Status::NotDetermined);
        m_store->setEvents(agendaEvents());
        QCOMPARE(ids(agendaFor(QString())), QStringList{u"orv.calendar.requestAccess"_s});
        QVERIFY(m_store->queries().isEmpty());
    }

    // Load more widens the window and never narrows it; leaving the mode
    // goes back to seven days.
    void loadMore_widensUntilTheModeIsLeft() {
        // One event a day for 30 days, more than the longest window tried here, so that counting
        // the events listed gives the window's length in days.
        QList<CalendarStoreEvent> daily;
        for (int day = 0; day < 30; ++day)
            daily.append(
                storeEvent(u"d"_s + QString::number(day), u"Daily"_s, soon().addDays(day), 15));
        m_store->setEvents(daily);
        // Kept from before the commands, to show afterwards that the search was run again.
        const quint64 generation = m_harness->model.searchGeneration();
        // Widening to 14 counts once; asking for 14 again and then for 7 must leave it at 14.
        for (const int days : {14, 14, 7})
            QCoro::waitFor(
                m_harness->commands.perform({"orv.calendar.loadMore", AnyCommandArgument(days)}));
        QCOMPARE(m_provider->loadedDays(), 14);
        QVERIFY(m_harness->model.searchGeneration() > generation);
        QCoro::waitFor(
            m_harness->commands.perform({"orv.calendar.loadMore", AnyCommandArgument(21)}));
        // The clock stands at 09:00 and the events start at 09:10, so a window of 21 days holds
        // days 0 to 20 and ends ten minutes before the event of day 21.
        QCOMPARE(windowDays(), 21);
        QCoro::waitFor(m_provider->didExitMode(m_provider->mode()));
        QCOMPARE(windowDays(), 7);
        // Another type of argument does nothing.
        QCoro::waitFor(
            m_harness->commands.perform({"orv.calendar.loadMore", AnyCommandArgument(qint64(30))}));
        // The argument's type must match exactly: a qint64 isn't taken for the int the command
        // expects, although 30 would widen the window.
        QCOMPARE(m_provider->loadedDays(), 7);
    }

    // Two occurrences of one event: two rows, one usage record.
    void occurrences_shareTheirUsageKey() {
        // Both copies have the identifier "weekly" and differ only in their times, a day apart, as
        // a repeating event does.
        CalendarStoreEvent first = storeEvent(u"weekly"_s, u"Weekly"_s, soon(), 30);
        CalendarStoreEvent second = first;
        second.start = first.start.addDays(1);
        second.end = first.end.addDays(1);
        m_store->setEvents({first, second});
        const SearchResultList results = agendaFor(QString());
        // Two occurrences and the row for more events.
        QCOMPARE(results.size(), 3);
        QVERIFY(results[0]->id() != results[1]->id());
        // The start in seconds since the epoch tells occurrences apart. For 2026-01-01 09:10 UTC
        // the id ends in ".1767258600", while the usage key stops after the identifier.
        QCOMPARE(results[0]->id(),
                 u"orv.calendar.event.weekly."_s + QString::number(first.start.toSecsSinceEpoch()));
        QCOMPARE(results[0]->usageKey(), u"orv.calendar.event.weekly"_s);
        QCOMPARE(results[1]->usageKey(), results[0]->usageKey());
    }

    // An event's actions, in order, with what they run.
    void eventActions() {
        // Both events start at the same moment, so their rows keep the order given here: the one
        // with a link is results[0], the plain one results[1].
        m_store->setEvents({zoomMeeting(), storeEvent(u"plain"_s, u"Plain"_s, soon(), 15)});
        const SearchResultList results = agendaFor(QString());
        QStringList withLink;
        for (const ResultAction& action : results[0]->actions())
            withLink << action.id;
        QCOMPARE(
            withLink,
            (QStringList{u"orv.calendar.action.join"_s, u"orv.calendar.action.copyMeetingLink"_s,
                         u"orv.calendar.action.open"_s, u"orv.calendar.action.copyTitle"_s,
                         u"orv.calendar.action.copyDetails"_s}));
        QCOMPARE(results[0]->primaryActionTitle(), u"Join Meeting"_s);
        // Without a link the join and copy-link actions fall away. Open, copy title and copy
        // details remain, so index 2 is the copying of the details.
        const QList<ResultAction> plain = results[1]->actions();
        QCOMPARE(plain.size(), 3);
        QCOMPARE(plain[2].modifiers, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(plain[2].confirmationToast, u"Details copied"_s);
        // What the primary action runs changes too: with no meeting to join, it opens the calendar
        // application.
        QCOMPARE(results[1]->primaryInvocation().id.value, u"orv.calendar.openApp"_s);
        const QDateTime start = soon();
        QCOMPARE(results[1]->subtitle(), DateStyles::shortTime(start) + u" – "_s +
                                             DateStyles::shortTime(start.addSecs(15 * 60)) +
                                             u" · Work"_s);
    }

    // The copied details: the title, the time range, then what the event has.
    void details_data() {
        QTest::addColumn<bool>("allDay");
        QTest::addColumn<QStringList>("expected");
        // Serves only to word the expected dates. Its title and times have to equal those of the
        // snapshot that details() builds.
        CalendarEventSnapshot timed;
        timed.title = u"Design review"_s;
        timed.startDate = QDateTime(QDate(2026, 1, 2), QTime(14, 30), Qt::UTC);
        timed.endDate = timed.startDate.addSecs(3600);
        QTest::newRow("timed, with location and link")
            << false
            << QStringList{u"Design review"_s,
                           u"Time: "_s + DateStyles::mediumDate(timed.startDate) + u", "_s +
                               DateStyles::shortTime(timed.startDate) + u" – "_s +
                               DateStyles::shortTime(timed.endDate),
                           u"Location: Room 4"_s, u"Calendar: Work"_s,
                           u"Meeting Link: https://meet.google.com/abc-defg-hij"_s};
        // An all-day event shows its date alone, even though this snapshot starts at 14:30. The
        // location and link lines are missing and not left blank.
        QTest::newRow("all-day in Home")
            << true
            << QStringList{u"Design review"_s,
                           u"Time: All-day "_s + DateStyles::mediumDate(timed.startDate),
                           u"Calendar: Home"_s};
    }
    void details() {
        QFETCH(bool, allDay);
        QFETCH(QStringList, expected);
        CalendarEventSnapshot snapshot;
        snapshot.title = u"Design review"_s;
        snapshot.startDate = QDateTime(QDate(2026, 1, 2), QTime(14, 30), Qt::UTC);
        snapshot.endDate = snapshot.startDate.addSecs(3600);
        // The location is set but empty here, which must count like no location: no "Location:"
        // line is expected.
        if (allDay) {
            snapshot.isAllDay = true;
            snapshot.location = QString();
            snapshot.calendarTitle = u"Home"_s;
        } else {
            snapshot.location = u"Room 4"_s;
            snapshot.calendarTitle = u"Work"_s;
            snapshot.meetingURL = QUrl(u"https://meet.google.com/abc-defg-hij"_s);
        }
        QCOMPARE(EventTexts::details(snapshot), expected.join(u'\n'));
    }

    // Four hours from 22:00 end at 02:00 on the next day. Both ends then carry their date, where a
    // range within one day names the date once at most.
    void timeRange_acrossDays() {
        CalendarEventSnapshot snapshot;
        snapshot.startDate = QDateTime(QDate(2026, 1, 2), QTime(22, 0), Qt::UTC);
        snapshot.endDate = snapshot.startDate.addSecs(4 * 3600);
        QCOMPARE(EventTexts::timeRange(snapshot),
                 DateStyles::mediumDateShortTime(snapshot.startDate) + u" – "_s +
                     DateStyles::mediumDateShortTime(snapshot.endDate));
    }

    // Meeting links: http and https open through the desktop; another
    // scheme or another type of argument opens nothing. A link refused or
    // that no handler opened is told to the user.
    void openURL_data() {
        // The argument is held as a variant, since some rows pass a QUrl and one a text; the type
        // is part of what is tested.
        QTest::addColumn<QVariant>("argument");
        QTest::addColumn<bool>("handled"); // whether the desktop's opener succeeds
        QTest::addColumn<QList<QUrl>>("opened");
        QTest::addColumn<int>("lines");
        QTest::addColumn<QString>("reported"); // empty: none
        const QString couldNotOpen = u"Couldn't open the meeting link"_s;
        QTest::newRow("https") << QVariant(QUrl(u"https://zoom.us/j/1"_s)) << true
                               << QList<QUrl>{QUrl(u"https://zoom.us/j/1"_s)} << 0 << QString();
        // QUrl turns the scheme into lower case when it parses, so capitals pass the check and the
        // opened URL reads "http".
        QTest::newRow("HTTP in capitals")
            << QVariant(QUrl(u"HTTP://example.org/m"_s)) << true
            << QList<QUrl>{QUrl(u"http://example.org/m"_s)} << 0 << QString();
        // The desktop is asked and declines. The URL therefore counts among those opened, and the
        // failure gives one log line and one message.
        QTest::newRow("no handler for https")
            << QVariant(QUrl(u"https://zoom.us/j/1"_s)) << false
            << QList<QUrl>{QUrl(u"https://zoom.us/j/1"_s)} << 1 << couldNotOpen;
        // The opener would succeed here, yet it is never asked: the scheme is refused first. The
        // user gets the same message as for a link nothing could open.
        QTest::newRow("another scheme")
            << QVariant(QUrl(u"calshow:123"_s)) << true << QList<QUrl>{} << 1 << couldNotOpen;
        // A wrong argument type is ignored in silence, with no log line and no message, although
        // the text is a valid https address.
        QTest::newRow("a text") << QVariant(u"https://zoom.us/j/1"_s) << true << QList<QUrl>{} << 0
                                << QString();
    }
    void openURL() {
        QFETCH(QVariant, argument);
        QFETCH(bool, handled);
        QFETCH(QList<QUrl>, opened);
        QFETCH(int, lines);
        QFETCH(QString, reported);
        // The capture has to be in place before the command runs, for its lines to be counted.
        LogCapture log;
        m_launcher->openUrlSucceeds = handled;
        // The variant is unpacked by its own type. Calling toUrl() on a text would convert it, and
        // the row with the wrong type would no longer test anything.
        const AnyCommandArgument given = argument.typeId() == QMetaType::QUrl
                                             ? AnyCommandArgument(argument.toUrl())
                                             : AnyCommandArgument(argument.toString());
        const std::optional<QString> failure = QCoro::waitFor(
            m_harness->commands.performReportingFailure({"orv.calendar.openURL", given}));
        QList<QUrl> urls;
        // Every open must carry the time set in init(), and the URLs are gathered for one ordered
        // comparison.
        for (const FakeApplicationLauncher::UrlOpen& open : m_launcher->openedUrls) {
            urls.append(open.url);
            QCOMPARE(open.timestamp, m_eventTime.time);
        }
        QCOMPARE(urls, opened);
        QCOMPARE(log.lines().size(), lines);
        // No failure is turned into an empty text, which is how the rows write "none".
        QCOMPARE(failure.value_or(QString()), reported);
    }

    // The copies replace the whole clipboard with one plain text.
    void copies_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QVariant>("argument");
        QTest::addColumn<QString>("copied");
        QTest::newRow("title") << u"orv.calendar.copyEventTitle"_s << QVariant(u"Standup"_s)
                               << u"Standup"_s;
        QTest::newRow("details") << u"orv.calendar.copyEventDetails"_s
                                 << QVariant(u"Standup\nTime: All-day"_s)
                                 << u"Standup\nTime: All-day"_s;
        // A space inside the link is copied as %20, so the pasted address stays in one piece.
        QTest::newRow("link") << u"orv.calendar.copyMeetingLink"_s
                              << QVariant(QUrl(u"https://zoom.us/j/1?pwd=a b"_s))
                              << u"https://zoom.us/j/1?pwd=a%20b"_s;
        // The empty expectation stands for no call on the clipboard at all, not for an empty text
        // copied.
        QTest::newRow("a link given as text")
            << u"orv.calendar.copyMeetingLink"_s << QVariant(u"https://zoom.us"_s) << QString();
    }
    void copies() {
        QFETCH(QString, command);
        QFETCH(QVariant, argument);
        QFETCH(QString, copied);
        // Puts something on the clipboard that a copy has to replace. This call is recorded as
        // well, so only the calls after the count below are judged.
        m_clipboard->setText(u"before"_s);
        const qsizetype before = m_clipboard->calls().size();
        const AnyCommandArgument given = argument.typeId() == QMetaType::QUrl
                                             ? AnyCommandArgument(argument.toUrl())
                                             : AnyCommandArgument(argument.toString());
        QCoro::waitFor(m_harness->commands.perform({CommandID(command), given}));
        const QList<FakeClipboard::Call> calls = m_clipboard->calls().mid(before);
        if (copied.isEmpty()) {
            QVERIFY(calls.isEmpty());
            return;
        }
        // Exactly two calls in this order: the clearing removes whatever else the clipboard held
        // before the text is set.
        QCOMPARE(calls, (QList<FakeClipboard::Call>{{FakeClipboard::Call::Kind::Clear, {}},
                                                    {FakeClipboard::Call::Kind::SetText, copied}}));
    }

    // An event row's texts, its copied details too, are worded once per
    // store snapshot: typing filters the rows kept, a changed event alone is
    // worded again, and a new day or another locale words every row again.
    void rowTexts_keptPerSnapshot() {
        // The date formatter given to the provider counts its calls, and that count is the measure
        // here: it must grow only by the rows that are really worded again.
        QList<CalendarStoreEvent> events = agendaEvents();
        m_store->setEvents(events);
        const auto subtitles = [this](const QString& typed) {
            QStringList texts;
            for (const auto& row : agendaFor(typed))
                texts << row->subtitle().value_or(QString());
            return texts;
        };
        // Builds the expected range under the locale and time zone in force when it is called, so
        // the German and Tokyo texts have to be made before those settings are put back. It uses
        // DateStyles directly and adds nothing to the count.
        const auto range = [](const QDateTime& start) -> QString {
            return DateStyles::shortTime(start) + u" – "_s +
                   DateStyles::shortTime(start.addSecs(30 * 60));
        };

        agendaFor(QString());
        // How many dates one row formats is measured and not assumed: the first agenda words five
        // rows. The check after the next confirms that the division left no remainder.
        const int perRow = m_dates->calls() / 5;
        QVERIFY(perRow > 0);
        QCOMPARE(m_dates->calls(), 5 * perRow);
        // Longer, shorter and unrelated filters, then none. All are answered from the rows already
        // worded, so the count stays where it was.
        for (const QString& typed : {u"s"_s, u"st"_s, u"sta"_s, u"st"_s, u"l"_s, u""_s})
            agendaFor(typed);
        QCOMPARE(m_dates->calls(), 5 * perRow);

        // Moves one of the five events by an hour. The total grows from 5 to 6 rows' worth, though
        // the store hands over the whole list anew.
        events[1].start = events[1].start.addSecs(3600);
        events[1].end = events[1].end.addSecs(3600);
        m_store->setEvents(events);
        QCOMPARE(subtitles(u"design"_s),
                 QStringList{range(events[1].start) + u" · Room 1 · Work"_s});
        QCOMPARE(m_dates->calls(), 6 * perRow);

        // Past midnight the first event is over; the four left are worded again.
        m_harness->clock.setNow(soon().addDays(1).addSecs(-60));
        // It is now 09:09 on the second day. The first event ended at 09:40 the day before, so
        // four rows are worded and the total goes from 6 to 10. The filter after it costs nothing.
        agendaFor(QString());
        agendaFor(u"s"_s);
        QCOMPARE(m_dates->calls(), 10 * perRow);

        // Remembers the default locale. The German texts are gathered first and compared only once
        // it is restored, because a failed comparison leaves the function at once and would pass
        // German on to later tests.
        const QLocale before;
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        const QStringList german = subtitles(u"lunch"_s);
        const QString germanRange = range(events[2].start);
        QLocale::setDefault(before);
        QCOMPARE(german, QStringList{germanRange + u" · Room 2 · Work"_s});
        // Makes sure the two locales word the range differently, as otherwise the German check
        // would prove nothing.
        QVERIFY(germanRange != range(events[2].start));
        QCOMPARE(subtitles(u"lunch"_s),
                 QStringList{range(events[2].start) + u" · Room 2 · Work"_s});

        // Another time zone: worded again, in its wall-clock time.
        QStringList inTokyo;
        QString tokyoRange;
        {
            // The variable is restored at the end of the inner block, and tzset() is called after
            // each change so that the C library reads it again. Comparisons wait until both are
            // done, for the same reason as with the locale.
            const ScopedEnvironmentVariable timeZone("TZ", QByteArray("Asia/Tokyo"));
            ::tzset();
            inTokyo = subtitles(u"lunch"_s);
            // Tokyo is nine hours ahead of UTC: the lunch at 09:10 UTC reads 18:10 there.
            tokyoRange = range(events[2].start);
        }
        ::tzset();
        QCOMPARE(inTokyo, QStringList{tokyoRange + u" · Room 2 · Work"_s});
        QVERIFY(tokyoRange != range(events[2].start));
        // Back in the first zone, the texts must follow once more and not stay in Tokyo time.
        QCOMPARE(subtitles(u"lunch"_s),
                 QStringList{range(events[2].start) + u" · Room 2 · Work"_s});
    }

    // Access: the request runs once; the store looks again and the rows are
    // rebuilt. Granted, the agenda replaces the access row; denied, the
    // access row stays and the command opens nothing itself.
    void requestAccess_data() {
        QTest::addColumn<bool>("grant");
        QTest::addColumn<QStringList>("rows");
        // A single event is in the store, so the agenda is that event and the row for more.
        QTest::newRow("granted") << true << QStringList{eventId(0), u"orv.calendar.loadMore"_s};
        QTest::newRow("denied") << false << QStringList{u"orv.calendar.requestAccess"_s};
    }
    void requestAccess() {
        QFETCH(bool, grant);
        QFETCH(QStringList, rows);
        m_store->setAccessStatus(Status::Denied);
        m_store->setEvents(agendaEvents().mid(0, 1));
        // Decides what the request lambda in init() does when the command awaits it.
        m_grantOnRequest = grant;
        // Taken before the command, to show that the rows were asked for again whatever the answer
        // was.
        const quint64 generation = m_harness->model.searchGeneration();
        QCoro::waitFor(m_harness->commands.perform({"orv.calendar.requestAccess", std::nullopt}));
        QCOMPARE(m_requests, 1);
        QCOMPARE(m_store->resetCount(), 1);
        QVERIFY(m_harness->model.searchGeneration() > generation);
        QCOMPARE(ids(agendaFor(QString())), rows);
        QVERIFY(m_launcher->openedUrls.isEmpty());
        QVERIFY(m_launcher->launches.isEmpty());
    }

    // The calendar application is the handler of text/calendar; without one
    // nothing starts and one line says so.
    void openApp() {
        // One capture spans both runs: the first adds the only line, and the second, with a
        // handler, must add none.
        LogCapture log;
        QCoro::waitFor(m_harness->commands.perform({"orv.calendar.openApp", std::nullopt}));
        QVERIFY(m_launcher->launches.isEmpty());
        QCOMPARE(log.lines().size(), 1);
        // From here on there is a handler, and what is launched is its desktop file, with the time
        // of the user's event.
        m_defaults->handlers.insert(u"text/calendar"_s, u"/usr/share/applications/cal.desktop"_s);
        QCoro::waitFor(m_harness->commands.perform({"orv.calendar.openApp", std::nullopt}));
        QCOMPARE(m_launcher->launches,
                 (QList<FakeApplicationLauncher::Launch>{
                     {u"/usr/share/applications/cal.desktop"_s, m_eventTime.time}}));
        QCOMPARE(log.lines().size(), 1);
    }

    // Titles and lists of the commands.
    void commands() {
        const CommandRegistry& registry = m_harness->commands;
        QCOMPARE(registry.command("orv.calendar.openApp")->subtitle(),
                 u"Jump into Calendar focused on today"_s);
        // Of the commands checked here this one alone is offered in the command list; the others
        // are reached through a row or its actions.
        QVERIFY(registry.command("orv.calendar.openApp")->showsInCommandList());
        QCOMPARE(registry.command("orv.calendar.requestAccess")->title(),
                 u"Grant Calendar Access"_s);
        // The id is given as the message of the check, so a failure names the command concerned.
        for (const char* id : {"orv.calendar.openURL", "orv.calendar.copyMeetingLink",
                               "orv.calendar.copyEventTitle", "orv.calendar.copyEventDetails",
                               "orv.calendar.requestAccess", "orv.calendar.loadMore"})
            QVERIFY2(!registry.command(CommandID(QString::fromLatin1(id)))->showsInCommandList(),
                     id);
    }

private:
    /// Ten minutes after the harness clock's start (FakeClock's default).
    static QDateTime soon() { return QDateTime(QDate(2026, 1, 1), QTime(9, 10), Qt::UTC); }

    // The link sits in the event's URL field, and the start is ten minutes ahead, so this event is
    // both joinable and next.
    CalendarStoreEvent zoomMeeting() const {
        CalendarStoreEvent meeting = storeEvent(u"standup"_s, u"Standup"_s, soon(), 15);
        meeting.url = QUrl(u"https://zoom.us/j/123"_s);
        return meeting;
    }

    /// Five events a day apart; the first and fourth are stand-ups.
    QList<CalendarStoreEvent> agendaEvents() const {
        // A title's position gives the event's id, its day and its room: "Lunch" is e2, two days
        // ahead, in Room 2. eventId() and the expected subtitles count on that.
        const QStringList titles{u"Standup"_s, u"Design review"_s, u"Lunch"_s, u"Team standup"_s,
                                 u"1:1"_s};
        QList<CalendarStoreEvent> events;
        for (qsizetype i = 0; i < titles.size(); ++i)
            events.append(storeEvent(u"e"_s + QString::number(i), titles[i], soon().addDays(i), 30,
                                     u"Room "_s + QString::number(i)));
        return events;
    }

    // Rebuilds the id of an event row from agendaEvents(): prefix, identifier, then the start in
    // seconds. Index 0 gives "orv.calendar.event.e0.1767258600", and each further index adds 86400
    // to the number.
    static QString eventId(int index) {
        return u"orv.calendar.event.e"_s + QString::number(index) + u'.' +
               QString::number(soon().addDays(index).toSecsSinceEpoch());
    }

    // Asks with the provider's mode, which selects the agenda, and runs the event loop until the
    // answer is there.
    SearchResultList agendaFor(const QString& query) {
        return QCoro::waitFor(m_provider->search(SearchQuery(query, m_provider->mode())));
    }

    /// The days the agenda reaches, read from the daily events it lists
    /// (each a little after now's time of day).
    qint64 windowDays() {
        // The prefix ends in "d", the letter the daily events' identifiers begin with, so the row
        // for more events isn't counted.
        const QStringList listed = ids(agendaFor(QString()));
        return std::ranges::count_if(
            listed, [](const QString& id) { return id.startsWith(u"orv.calendar.event.d"_s); });
    }

    /// Lets a root search past the delay of its tier and waits for its end.
    void finishSearch() {
        // Moves the fake clock by at most ten steps of 100 ms, one second in all. The event loop
        // is drained after each step, so that what became due can run before the next one.
        for (int i = 0; i < 10 && m_harness->model.isSearching(); ++i) {
            m_harness->clock.advance(std::chrono::milliseconds(100));
            drainEventLoop();
        }
        QTRY_VERIFY(!m_harness->model.isSearching());
    }

    std::unique_ptr<SearchHarness> m_harness;
    std::unique_ptr<FakeCalendarStore> m_store;
    std::unique_ptr<FakeClipboard> m_clipboard;
    std::unique_ptr<FakeApplicationLauncher> m_launcher;
    std::unique_ptr<FakeDefaultApplications> m_defaults;
    // A plain member that lives as long as the test object; only its time is set again in init().
    FakeUserEventTime m_eventTime;
    std::unique_ptr<CountingDateFormatter> m_dates;
    std::shared_ptr<CalendarProvider> m_provider;
    int m_requests = 0;
    // Read when the access request runs and not when it is installed, so a test may set it after
    // init().
    bool m_grantOnRequest = false;
};

// The include that follows brings in the moc output, needed because the class with Q_OBJECT is
// defined in this source file.
ORV_TEST_MAIN(CalendarProviderTest)
#include "tst_CalendarProvider.moc"
