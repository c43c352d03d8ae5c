// SPDX-License-Identifier: GPL-3.0-or-later
// What the personal-information stores hold once used, over generated vdir
// folders the size of a busy account: 10,000 events and 2,000 tasks in the
// calendar folders (four collections, one .ics file each with its VTIMEZONE,
// file names as sync tools make them), and 5,000 cards in the contacts
// folders. Each case makes the stores, uses them as the launcher does (the
// agenda of a week, the incomplete reminders, a contacts search) and reports
// what they hold:
//
// - `heap_mb`: bytes allocated on the heap and not yet freed, beside the
//   same count before the stores were made (glibc's in-use bytes, or the
//   address sanitizer's count in a sanitized build);
// - `rss_mb`: the process's resident set after returning free memory to the
//   system, the memory a user sees (Release builds only: the sanitizer's
//   shadow memory makes it meaningless).
//
// Cases:
// - Floor: no store at all, the process as it starts;
// - OwnListings: the calendar and reminder stores each listing and watching
//   the calendar folders on their own (the wiring before they shared one);
// - SharedListing: one listing of the calendar folders for both stores, as
//   `orv` wires them;
// - SharedListingIdle: the same once the stores went unused for
//   `parsedFilesIdleLimit` and dropped what they parsed.

#include "BusyAccountFolders.h"
#include "HeapBytes.h"
#include "Platform/fake/FakeClock.h"
#include "Platform/linux/VcardContactStore.h"
#include "Platform/linux/VdirCalendarStore.h"
#include "Platform/linux/VdirListing.h"
#include "Platform/linux/VtodoReminderStore.h"

#include <QCoreApplication>
#include <QCoro/QCoroTask>
#include <QFile>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QThread>

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

const QDateTime now(QDate(2026, 1, 14), QTime(9, 0), Qt::UTC);

struct Folders {
    QTemporaryDir home;
    QString calendars = home.filePath(u".calendars"_s);
    QString contacts = home.filePath(u".contacts"_s);

    Folders() { Orv::Bench::BusyAccountFolders::write(home.path(), now); }
};

Folders* folders = nullptr;

qint64 heapBytes() {
    return Orv::heapBytesInUse();
}

qint64 residentBytes() {
#if !defined(__SANITIZE_ADDRESS__)
    malloc_trim(0);
#endif
    QFile statm(u"/proc/self/statm"_s);
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toLongLong() * ::sysconf(_SC_PAGESIZE) : 0;
}

void report(benchmark::State& state, qint64 heapBefore) {
    constexpr double mebibyte = 1024.0 * 1024.0;
    state.counters["heap_mb"] = double(heapBytes() - heapBefore) / mebibyte;
    state.counters["rss_mb"] = double(residentBytes()) / mebibyte;
}

// Uses the stores as the launcher does after a visit to each mode.
void use(Orv::CalendarStore& calendar, Orv::ReminderStore& reminders, Orv::ContactStore& contacts) {
    benchmark::DoNotOptimize(QCoro::waitFor(calendar.eventsOverlapping(now, now.addDays(7))));
    QSemaphore fetched;
    qsizetype count = 0;
    reminders.fetchIncomplete([&](const QList<Orv::StoreReminder>& found) {
        count = found.size();
        fetched.release();
    });
    fetched.acquire();
    benchmark::DoNotOptimize(count);
    benchmark::DoNotOptimize(contacts.contactsMatchingName(u"anna"_s, 8));
}

void BM_Floor(benchmark::State& state) {
    for (auto _ : state)
        report(state, heapBytes());
}

void BM_OwnListings(benchmark::State& state) {
    for (auto _ : state) {
        const qint64 before = heapBytes();
        Orv::FakeClock clock(now);
        Orv::VdirCalendarStore calendar(folders->calendars, clock);
        Orv::VtodoReminderStore reminders(
            folders->calendars, nullptr, Orv::VtodoReminderStore::ChangeCheck::WatchFolders, clock);
        Orv::VcardContactStore contacts(folders->contacts);
        use(calendar, reminders, contacts);
        report(state, before);
    }
}

void sharedListing(benchmark::State& state, bool idle) {
    for (auto _ : state) {
        const qint64 before = heapBytes();
        Orv::FakeClock clock(now);
        auto listing = std::make_shared<Orv::VdirListing>(folders->calendars, u"ics"_s);
        Orv::VdirCalendarStore calendar(listing, clock);
        Orv::VtodoReminderStore reminders(listing, nullptr, clock);
        Orv::VcardContactStore contacts(folders->contacts);
        use(calendar, reminders, contacts);
        if (idle) {
            clock.advance(Orv::parsedFilesIdleLimit);
            // The drops run on the stores' own threads: the calendar's is done
            // once its worker answers, the reminders' once the heap holds still
            // (a fetch would be a use, and read the files again).
            QCoro::waitFor(calendar.revision());
            qint64 last = heapBytes();
            for (int still = 0, wait = 0; still < 3 && wait < 100; ++wait) {
                QThread::msleep(20);
                const qint64 current = heapBytes();
                still = current == last ? still + 1 : 0;
                last = current;
            }
        }
        report(state, before);
    }
}

void BM_SharedListing(benchmark::State& state) {
    sharedListing(state, false);
}

void BM_SharedListingIdle(benchmark::State& state) {
    sharedListing(state, true);
}

} // namespace

BENCHMARK(BM_Floor)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OwnListings)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SharedListing)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SharedListingIdle)->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    Folders made;
    folders = &made;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
