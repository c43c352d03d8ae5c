// SPDX-License-Identifier: GPL-3.0-or-later
// One keystroke of the window switcher: the search over 100 and 200 windows
// of 20 applications, each result scored as the ranking scores it. Once with the
// window list read anew (on the thread pool, as a request 0.2 s after the
// last one does), once with the kept list (quick typing); beside them the
// read alone.

#include "Core/Commands/CommandRegistry.h"
#include "Core/Search/ContributionRegistry.h"
#include "Core/Search/SearchProvider.h"
#include "Platform/fake/FakeAppWindows.h"
#include "Platform/fake/FakeClock.h"
#include "Platform/fake/FakeProcessReader.h"
#include "Platform/fake/FakeRunningApps.h"
#include "Platform/fake/FakeUserEventTime.h"
#include "Windows/Switcher/WindowSnapshotCache.h"
#include "Windows/Switcher/WindowSwitcherInstall.h"

#include <QCoreApplication>
#include <QCoro/QCoroTask>

#include <benchmark/benchmark.h>

using namespace Orv;

namespace {

constexpr int applicationCount = 20;
constexpr uint ownUid = 1000;

struct Desktop {
    explicit Desktop(int windowCount) {
        const QStringList words = {QStringLiteral("Report"), QStringLiteral("Notes"),
                                   QStringLiteral("Inbox"), QStringLiteral("Terminal"),
                                   QStringLiteral("Draft")};
        QList<RunningApp> apps;
        for (int i = 0; i < applicationCount; ++i) {
            RunningApp app;
            app.pid = 1000 + i;
            app.uid = ownUid;
            app.name = QStringLiteral("Application %1").arg(i);
            app.desktopID = QStringLiteral("org.example.Application%1").arg(i);
            apps.append(app);
        }
        QList<AppWindow> windows;
        for (int i = 0; i < windowCount; ++i) {
            const RunningApp& owner = apps[i % applicationCount];
            AppWindow window;
            window.id = quint32(100 + i);
            window.pid = owner.pid;
            window.desktopID = owner.desktopID;
            window.ownerName = owner.name;
            window.title =
                QStringLiteral("%1 %2 — %3").arg(words[i % words.size()]).arg(i).arg(owner.name);
            window.frame = QRectF(10.0 * i, 5.0 * i, 800, 600);
            windows.append(window);
        }
        runningApps.setRunningApps(apps);
        appWindows.setWindows(windows);
        installWindowSwitcher(contributions, commands,
                              WindowSwitcherServices{appWindows, runningApps, eventTime, clock, 1});
    }

    // One search for `query`, every result scored; how many scored above 0.
    int search(const QString& query) {
        const SearchQuery searched(query);
        int kept = 0;
        for (const auto& result :
             QCoro::waitFor(contributions.providers().constFirst()->search(searched)))
            kept += result->score(searched) > 0 ? 1 : 0;
        return kept;
    }

    FakeClock clock;
    FakeProcessReader processes;
    FakeAppWindows appWindows{processes, ownUid};
    FakeRunningApps runningApps{processes, ownUid};
    FakeUserEventTime eventTime;
    ContributionRegistry contributions;
    CommandRegistry commands;
};

void BM_SearchReadingTheList(benchmark::State& state) {
    Desktop desktop(int(state.range(0)));
    for (auto _ : state) {
        desktop.clock.advance(WindowSnapshotCache::ttl);
        benchmark::DoNotOptimize(desktop.search(QStringLiteral("notes")));
    }
}

// The read alone, as it runs on the thread pool: the two lists copied and
// the windows picked.
void BM_EnumerateWindows(benchmark::State& state) {
    Desktop desktop(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(
            enumerateWindows(desktop.appWindows.windows(), desktop.runningApps.runningApps(), 1));
}

void BM_SearchReusingTheList(benchmark::State& state) {
    Desktop desktop(int(state.range(0)));
    desktop.search(QStringLiteral("notes"));
    for (auto _ : state)
        benchmark::DoNotOptimize(desktop.search(QStringLiteral("notes")));
}

} // namespace

BENCHMARK(BM_SearchReadingTheList)->Arg(100)->Arg(200)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EnumerateWindows)->Arg(100)->Arg(200)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SearchReusingTheList)->Arg(100)->Arg(200)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
