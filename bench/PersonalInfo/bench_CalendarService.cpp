// SPDX-License-Identifier: GPL-3.0-or-later
// The agenda of the next seven days over a generated vdir of 10,000 events in
// four collections, one .ics file each with its VTIMEZONE: 1,000 weekly
// meetings that began years ago, each with two EXDATE exceptions and a moved
// occurrence, 500 meetings that end after a number of times (COUNT) and began
// one to three years ago (daily, on weekdays, daily at 24-hour steps), and
// 8,500 single events spread over two years around now. Cold also reports
// `counted_listed`, how many of the 500 counted meetings the week shows (each
// has occurrences in it).
//
// - LibicalParse: libical's own parse of every file (icalparser_parse_string
//   on bytes already in memory), the floor for a cold query;
// - ReadFiles: reading every file's bytes, which a cold query adds to it;
// - Cold: a fresh store lists, reads, parses and lays out every file;
// - Warm: the same service asked again, answering from the occurrences it
//   keeps;
// - AfterReset: warm, after the reset the launcher makes when it comes back
//   (the folders are listed and every file's size and time checked again,
//   and every rule followed again);
// - Keystroke (Mode, Root): the provider's search for each text a user types
//   into the Calendar mode ("E", "Ev" … "Event 12") and at the root ("n" …
//   "next meeting", which asks for the next meeting), one keystroke an
//   iteration, the store warm; "p50_ms", "p95_ms" and "max_ms" over them;
// - KeystrokeUncached (Mode, Root): the same with a provider made afresh for
//   each keystroke, so nothing it kept helps: every keystroke follows every
//   rule again, as each one did before the provider kept them.
// - ModeKeystrokeToRows: the mode's keystrokes through the search model to
//   the rows the list reads (see KeystrokeToRows.h): what the user waits
//   for, beside the provider's search alone (KeystrokeMode).
// Cold's CPU time is the whole process's, the worker's included. Cold also
// reports `main_gap_ms`, the longest the main thread's event loop went
// without turning while the query ran: the main thread only waits.

#include "../FixedSeedRandom.h"
#include "../MainLoopGap.h"
#include "../PublishFigures.h"
#include "Core/Search/SearchQuery.h"
#include "KeystrokeToRows.h"
#include "MadridZone.h"
#include "PersonalInfo/Calendar/CalendarService.h"
#include "PersonalInfo/Calendar/Launcher/CalendarInstall.h"
#include "PersonalInfo/Calendar/Launcher/CalendarProvider.h"
#include "Platform/fake/FakeClock.h"
#include "Platform/linux/VdirCalendarStore.h"
#include "ReadVdirFiles.h"

#include <QCoreApplication>
#include <QCoro/QCoroTask>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <QTimeZone>

#include <benchmark/benchmark.h>
#include <libical/ical.h>
#include <memory>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

const QDateTime now(QDate(2026, 1, 14), QTime(9, 0), Qt::UTC);

const QByteArray& madrid = Orv::Bench::madridZone;

QByteArray local(const QDateTime& at) {
    return Orv::Bench::madridLocal(at);
}

QByteArray vevent(const QByteArray& uid, int n, const QDateTime& start, int minutes,
                  const QByteArray& extra) {
    return "BEGIN:VEVENT\r\nUID:" + uid + "\r\nDTSTAMP:20250101T000000Z\r\nSUMMARY:Event " +
           QByteArray::number(n) + "\r\nDTSTART;TZID=Europe/Madrid:" + local(start) +
           "\r\nDTEND;TZID=Europe/Madrid:" + local(start.addSecs(minutes * 60)) +
           "\r\nLOCATION:Room " + QByteArray::number(n % 40) +
           "\r\nDESCRIPTION:Agenda for the meeting\\nJoin: https://acme.zoom.us/j/" +
           QByteArray::number(1000 + n) + "\r\n" + extra + "END:VEVENT\r\n";
}

QByteArray calendar(const QByteArray& events) {
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Orv bench//EN\r\n" + madrid + events +
           "END:VCALENDAR\r\n";
}

constexpr int eventCount = 10'000;
const QByteArray countedUidPrefix = "counted-";

struct Vdir {
    QTemporaryDir root;
    QList<QByteArray> files;

    Vdir() {
        Orv::Bench::FixedSeedRandom random;
        for (int n = 0; n < eventCount; ++n) {
            const QByteArray uid = "event-" + QByteArray::number(n) + "@example.org";
            QByteArray text;
            if (n % 10 == 0) {
                // Weekly since 2021, with exceptions near now and a moved one.
                const QDateTime first = QDateTime(QDate(2021, 3, 1).addDays(random.below(7)),
                                                  QTime(8 + random.below(9), 0), Qt::UTC);
                const int weeksToNow = int(first.daysTo(now) / 7);
                const QDateTime excluded1 = first.addDays(7 * (weeksToNow - 2));
                const QDateTime excluded2 = first.addDays(7 * (weeksToNow + 1));
                const QDateTime moved = first.addDays(7 * weeksToNow);
                text = calendar(
                    vevent(uid, n, first, 30,
                           "RRULE:FREQ=WEEKLY\r\nEXDATE;TZID=Europe/Madrid:" + local(excluded1) +
                               "\r\nEXDATE;TZID=Europe/Madrid:" + local(excluded2) + "\r\n") +
                    vevent(uid, n, moved.addSecs(3600), 30,
                           "RECURRENCE-ID;TZID=Europe/Madrid:" + local(moved) + "\r\n"));
            } else if (n % 20 == 5) {
                static const QList<QByteArray> countedRules{
                    "RRULE:FREQ=DAILY;COUNT=5000\r\n",
                    "RRULE:FREQ=WEEKLY;BYDAY=MO,TU,WE,TH,FR;COUNT=2000\r\n",
                    "RRULE:FREQ=DAILY;BYDAY=MO,TU,WE,TH,FR;COUNT=2000\r\n",
                    "RRULE:FREQ=HOURLY;INTERVAL=24;COUNT=3000\r\n"};
                const QDateTime first =
                    QDateTime(now.date().addDays(-365 - qint64(random.below(730))),
                              QTime(7 + random.below(10), 0), Qt::UTC);
                text = calendar(vevent(countedUidPrefix + QByteArray::number(n), n, first, 30,
                                       countedRules.at(qsizetype(random.below(4)))));
            } else {
                const QDateTime start =
                    now.addDays(qint64(random.below(730)) - 365).addSecs(random.below(48) * 1800);
                text = calendar(vevent(uid, n, start, 15 + int(random.below(8)) * 15, {}));
            }
            const QString folder = root.path() + u"/calendar-"_s + QString::number(n % 4);
            QDir().mkpath(folder);
            QFile file(folder + u'/' + QString::fromLatin1(uid) + u".ics"_s);
            file.open(QIODevice::WriteOnly);
            file.write(text);
            files.append(text);
        }
    }
};

Vdir* vdir = nullptr;

QList<Orv::CalendarEventSnapshot> agenda(Orv::CalendarService& service) {
    return QCoro::waitFor(service.eventsForward(7));
}

void BM_LibicalParse(benchmark::State& state) {
    for (auto _ : state) {
        for (const QByteArray& text : std::as_const(vdir->files)) {
            icalcomponent* parsed = icalparser_parse_string(text.constData());
            benchmark::DoNotOptimize(parsed);
            icalcomponent_free(parsed);
        }
    }
}

void BM_ReadFiles(benchmark::State& state) {
    Orv::Bench::readEveryVdirFile(state, vdir->root.path());
}

void BM_EventsForwardCold(benchmark::State& state) {
    Orv::FakeClock clock(now);
    qint64 longestGap = 0;
    qsizetype listed = 0;
    qsizetype countedListed = 0;
    for (auto _ : state) {
        Orv::VdirCalendarStore store(vdir->root.path());
        Orv::CalendarService service(store, clock);
        const Orv::Bench::MainLoopGap watch(longestGap);
        const QList<Orv::CalendarEventSnapshot> events = agenda(service);
        listed = events.size();
        QSet<QString> counted;
        for (const Orv::CalendarEventSnapshot& event : events) {
            if (event.id.startsWith(QLatin1StringView(countedUidPrefix)))
                counted.insert(event.id);
        }
        countedListed = counted.size();
    }
    state.counters["events"] = double(listed);
    state.counters["counted_listed"] = double(countedListed);
    state.counters["main_gap_ms"] = double(longestGap);
}

void BM_EventsForwardWarm(benchmark::State& state) {
    Orv::FakeClock clock(now);
    Orv::VdirCalendarStore store(vdir->root.path());
    Orv::CalendarService service(store, clock);
    agenda(service);
    qsizetype listed = 0;
    for (auto _ : state)
        listed = agenda(service).size();
    state.counters["events"] = double(listed);
}

void BM_EventsForwardAfterReset(benchmark::State& state) {
    Orv::FakeClock clock(now);
    Orv::VdirCalendarStore store(vdir->root.path());
    Orv::CalendarService service(store, clock);
    agenda(service);
    for (auto _ : state) {
        service.resetStore();
        benchmark::DoNotOptimize(agenda(service));
    }
}

// The texts typed, one keystroke each, over and over.
const QStringList modeKeystrokes{u"E"_s,       u"Ev"_s,     u"Eve"_s,     u"Even"_s,
                                 u"Event"_s,   u"Event "_s, u"Event 1"_s, u"Event 12"_s,
                                 u"Event 1"_s, u"Event "_s, u"Event"_s,   u""_s};
const QStringList rootKeystrokes{u"n"_s,     u"ne"_s,     u"nex"_s,      u"next"_s,
                                 u"next "_s, u"next m"_s, u"next mee"_s, u"next meeting"_s};

// Times each keystroke's search; `fresh` makes a provider for each one.
void keystrokes(benchmark::State& state, const QStringList& typed, bool inMode, bool fresh) {
    Orv::FakeClock clock(now);
    Orv::VdirCalendarStore store(vdir->root.path());
    auto provider = std::make_unique<Orv::CalendarProvider>(store, clock);
    agenda(provider->service());
    std::vector<double> samples;
    qsizetype rows = 0;
    qsizetype next = 0;
    for (auto _ : state) {
        if (fresh)
            provider = std::make_unique<Orv::CalendarProvider>(store, clock);
        const QString text = typed.at(next++ % typed.size());
        QElapsedTimer timer;
        timer.start();
        const Orv::SearchResultList results = QCoro::waitFor(provider->search(
            inMode ? Orv::SearchQuery(text, provider->mode()) : Orv::SearchQuery(text)));
        const double seconds = double(timer.nsecsElapsed()) / 1e9;
        state.SetIterationTime(seconds);
        samples.push_back(seconds * 1e3);
        rows = std::max(rows, results.size());
    }
    state.counters["p50_ms"] = Orv::Bench::percentile(samples, 0.5);
    state.counters["p95_ms"] = Orv::Bench::percentile(samples, 0.95);
    state.counters["max_ms"] = Orv::Bench::percentile(samples, 1.0);
    state.counters["rows"] = double(rows);
}

void BM_KeystrokeMode(benchmark::State& state) {
    keystrokes(state, modeKeystrokes, true, false);
}

void BM_KeystrokeRoot(benchmark::State& state) {
    keystrokes(state, rootKeystrokes, false, false);
}

void BM_KeystrokeUncachedMode(benchmark::State& state) {
    keystrokes(state, modeKeystrokes, true, true);
}

void BM_KeystrokeUncachedRoot(benchmark::State& state) {
    keystrokes(state, rootKeystrokes, false, true);
}

void BM_ModeKeystrokeToRows(benchmark::State& state) {
    // The agenda's "now" stands at the generated events' while the search
    // model's timers run on the system clock.
    Orv::FakeClock clock(now);
    Orv::VdirCalendarStore store(vdir->root.path());
    Orv::Bench::ModeSearch search;
    const std::shared_ptr<Orv::CalendarProvider> provider = Orv::installCalendar(
        search.contributions, search.commands,
        {store, clock, search.clipboard, search.launcher, search.defaults, search.eventTime,
         []() -> QCoro::Task<Orv::PermissionStatus> { co_return Orv::PermissionStatus::Granted; }});
    search.typeInto(state, provider->mode(), modeKeystrokes);
}

} // namespace

BENCHMARK(BM_LibicalParse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadFiles)->Unit(benchmark::kMillisecond);
// The CPU column counts every thread (the worker's too), which a loaded
// machine disturbs less than the wall time.
BENCHMARK(BM_EventsForwardCold)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();
BENCHMARK(BM_EventsForwardWarm)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EventsForwardAfterReset)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KeystrokeMode)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(240);
BENCHMARK(BM_KeystrokeRoot)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(240);
BENCHMARK(BM_KeystrokeUncachedMode)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(60);
BENCHMARK(BM_KeystrokeUncachedRoot)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(60);

BENCHMARK(BM_ModeKeystrokeToRows)->Unit(benchmark::kMillisecond)->Iterations(120);

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    Vdir generated;
    vdir = &generated;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    vdir = nullptr;
    return 0;
}
