// SPDX-License-Identifier: GPL-3.0-or-later
// The incomplete reminders over a generated vdir of 2,000 VTODOs in five
// collections, one .ics file each: a quarter done, half with a due date (in
// UTC, in a zone, floating or a date), a few with an alarm.
//
// - LibicalParse: libical's own parse of every file (bytes in memory), the
//   floor for a cold listing;
// - Cold: a fresh store scans, reads and parses every file, and the service
//   sorts and converts;
// - Warm: the same store asked again, as each keystroke in the mode does:
//   the folder watch reports no change, so the last list stands;
// - WarmCheckingEveryFile: the same without a watch (inotify unavailable,
//   a network mount): the folders listed and each file's size and times
//   checked again.
// - ModeKeystroke: the Reminders mode's search for each text a user types
//   ("T", "Ta" … "Task 12", back, and nothing), one keystroke an iteration,
//   the store warm: the provider alone, its rows made but not read;
// - ModeKeystrokeToRows: the same keystrokes through the search model to
//   the rows the list reads (see KeystrokeToRows.h): what the user waits for.
// Cold also reports `main_gap_ms`, the longest the main thread's event loop
// went without turning: the main thread only waits.

#include "../FixedSeedRandom.h"
#include "../MainLoopGap.h"
#include "KeystrokeToRows.h"
#include "PersonalInfo/Reminders/Launcher/RemindersInstall.h"
#include "PersonalInfo/Reminders/Launcher/RemindersProvider.h"
#include "PersonalInfo/Reminders/RemindersService.h"
#include "Platform/fake/FakeClock.h"
#include "Platform/linux/VtodoReminderStore.h"

#include <QCoreApplication>
#include <QCoro/QCoroTask>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <libical/ical.h>

using namespace Qt::StringLiterals;

namespace {

QByteArray dueLine(int n, Orv::Bench::FixedSeedRandom& random) {
    const QByteArray day =
        QDate(2026, 1, 1).addDays(random.below(365)).toString(u"yyyyMMdd"_s).toLatin1();
    switch (n % 8) {
    case 0:
        return "DUE:" + day + "T090000Z\r\n";
    case 1:
        return "DUE;TZID=Europe/Madrid:" + day + "T180000\r\n";
    case 2:
        return "DUE:" + day + "T100000\r\n";
    case 3:
        return "DUE;VALUE=DATE:" + day + "\r\n";
    default:
        return {};
    }
}

struct Vdir {
    QTemporaryDir root;
    QList<QByteArray> files;

    Vdir() {
        Orv::Bench::FixedSeedRandom random;
        for (int n = 0; n < 2000; ++n) {
            const QByteArray uid = "todo-" + QByteArray::number(n) + "@example.org";
            QByteArray todo = "BEGIN:VTODO\r\nUID:" + uid +
                              "\r\nDTSTAMP:20250101T000000Z\r\nSUMMARY:Task " +
                              QByteArray::number(random.below(5000)) + "\r\n" + dueLine(n, random);
            if (n % 4 == 0)
                todo += "STATUS:COMPLETED\r\nCOMPLETED:20251201T100000Z\r\n";
            if (n % 16 == 1)
                todo += "BEGIN:VALARM\r\nACTION:DISPLAY\r\nDESCRIPTION:Ring\r\n"
                        "TRIGGER:-PT15M\r\nEND:VALARM\r\n";
            const QByteArray text =
                "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Orv bench//EN\r\n" + todo +
                "END:VTODO\r\nEND:VCALENDAR\r\n";
            const QString folder = root.path() + u"/list-"_s + QString::number(n % 5);
            QDir().mkpath(folder);
            QFile file(folder + u'/' + QString::fromLatin1(uid) + u".ics"_s);
            file.open(QIODevice::WriteOnly);
            file.write(text);
            files.append(text);
        }
    }
};

Vdir* vdir = nullptr;

qsizetype list(Orv::RemindersService& service) {
    return QCoro::waitFor(service.incompleteReminders()).size();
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

void BM_IncompleteRemindersCold(benchmark::State& state) {
    Orv::FakeClock clock;
    qint64 longestGap = 0;
    qsizetype listed = 0;
    for (auto _ : state) {
        Orv::VtodoReminderStore store(vdir->root.path(), nullptr);
        Orv::RemindersService service(store, clock);
        const Orv::Bench::MainLoopGap watch(longestGap);
        listed = list(service);
    }
    state.counters["reminders"] = double(listed);
    state.counters["main_gap_ms"] = double(longestGap);
}

void warmListing(benchmark::State& state, Orv::VtodoReminderStore::ChangeCheck check) {
    Orv::FakeClock clock;
    Orv::VtodoReminderStore store(vdir->root.path(), nullptr, check);
    Orv::RemindersService service(store, clock);
    list(service);
    qsizetype listed = 0;
    for (auto _ : state)
        listed = list(service);
    state.counters["reminders"] = double(listed);
}

void BM_IncompleteRemindersWarm(benchmark::State& state) {
    warmListing(state, Orv::VtodoReminderStore::ChangeCheck::WatchFolders);
}

void BM_IncompleteRemindersWarmCheckingEveryFile(benchmark::State& state) {
    warmListing(state, Orv::VtodoReminderStore::ChangeCheck::CheckEveryFile);
}

// The texts typed, one keystroke each, over and over.
const QStringList modeKeystrokes{u"T"_s,     u"Ta"_s,     u"Tas"_s,     u"Task"_s,
                                 u"Task "_s, u"Task 1"_s, u"Task 12"_s, u"Task 1"_s,
                                 u"Task "_s, u"Task"_s,   u"Tas"_s,     u""_s};

// The reminders as the application installs them, over the generated vdir.
struct InstalledReminders {
    Orv::VtodoReminderStore store{vdir->root.path(), nullptr};
    Orv::Bench::ModeSearch search;
    std::shared_ptr<Orv::RemindersProvider> provider =
        Orv::installReminders(search.contributions, search.commands,
                              {store, search.clock, search.clipboard, search.launcher,
                               search.defaults, search.eventTime});
};

void BM_ModeKeystroke(benchmark::State& state) {
    InstalledReminders installed;
    Orv::RemindersProvider& provider = *installed.provider;
    QCoro::waitFor(provider.search(Orv::SearchQuery(QString(), provider.mode())));
    std::vector<double> samples;
    qsizetype next = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        benchmark::DoNotOptimize(QCoro::waitFor(provider.search(
            Orv::SearchQuery(modeKeystrokes.at(next++ % modeKeystrokes.size()), provider.mode()))));
        samples.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    state.counters["p50_ms"] = Orv::Bench::percentile(samples, 0.5);
    state.counters["p95_ms"] = Orv::Bench::percentile(samples, 0.95);
}

void BM_ModeKeystrokeToRows(benchmark::State& state) {
    InstalledReminders installed;
    installed.search.typeInto(state, installed.provider->mode(), modeKeystrokes);
}

} // namespace

BENCHMARK(BM_LibicalParse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IncompleteRemindersCold)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();
BENCHMARK(BM_IncompleteRemindersWarm)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_IncompleteRemindersWarmCheckingEveryFile)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

BENCHMARK(BM_ModeKeystroke)->Unit(benchmark::kMillisecond)->Iterations(120);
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
