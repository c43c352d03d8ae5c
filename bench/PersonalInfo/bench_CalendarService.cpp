// SPDX-License-Identifier: GPL-3.0-or-later
// The agenda of the next seven days over a generated vdir of 2,000 events in
// four collections, one .ics file each with its VTIMEZONE: 200 weekly
// meetings that began years ago, each with two EXDATE exceptions and a moved
// occurrence, and 1,800 single events spread over two years around now.
//
// - LibicalParse: libical's own parse of every file (icalparser_parse_string
//   on bytes already in memory), the floor for a cold query;
// - ReadFiles: reading every file's bytes, which a cold query adds to it;
// - Cold: a fresh store lists, reads, parses and lays out every file;
// - Warm: the same store asked again, as each keystroke does;
// - AfterReset: warm, after the reset the launcher makes when it comes back
//   (the folders are listed and every file's size and time checked again).
// Cold's CPU time is the whole process's, the worker's included. Cold also
// reports `main_gap_ms`, the longest the main thread's event loop went
// without turning while the query ran: the main thread only waits.

#include "../FixedSeedRandom.h"
#include "../MainLoopGap.h"
#include "PersonalInfo/Calendar/CalendarService.h"
#include "Platform/fake/FakeClock.h"
#include "Platform/linux/VdirCalendarStore.h"
#include "ReadVdirFiles.h"

#include <QCoreApplication>
#include <QCoro/QCoroTask>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimeZone>

#include <benchmark/benchmark.h>
#include <libical/ical.h>

using namespace Qt::StringLiterals;

namespace {

const QDateTime now(QDate(2026, 1, 14), QTime(9, 0), Qt::UTC);

const QByteArray madrid = "BEGIN:VTIMEZONE\r\nTZID:Europe/Madrid\r\nBEGIN:DAYLIGHT\r\n"
                          "TZOFFSETFROM:+0100\r\nTZOFFSETTO:+0200\r\nTZNAME:CEST\r\n"
                          "DTSTART:19700329T020000\r\nRRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=-1SU\r\n"
                          "END:DAYLIGHT\r\nBEGIN:STANDARD\r\nTZOFFSETFROM:+0200\r\n"
                          "TZOFFSETTO:+0100\r\nTZNAME:CET\r\nDTSTART:19701025T030000\r\n"
                          "RRULE:FREQ=YEARLY;BYMONTH=10;BYDAY=-1SU\r\nEND:STANDARD\r\n"
                          "END:VTIMEZONE\r\n";

QByteArray local(const QDateTime& at) {
    return at.toTimeZone(QTimeZone("Europe/Madrid")).toString(u"yyyyMMdd'T'HHmmss"_s).toLatin1();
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

struct Vdir {
    QTemporaryDir root;
    QList<QByteArray> files;

    Vdir() {
        Orv::Bench::FixedSeedRandom random;
        for (int n = 0; n < 2000; ++n) {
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
    for (auto _ : state) {
        Orv::VdirCalendarStore store(vdir->root.path());
        Orv::CalendarService service(store, clock);
        const Orv::Bench::MainLoopGap watch(longestGap);
        listed = agenda(service).size();
    }
    state.counters["events"] = double(listed);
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
