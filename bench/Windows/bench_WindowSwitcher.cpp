// SPDX-License-Identifier: GPL-3.0-or-later
// One keystroke of the window switcher: the search over 100 and 200 windows
// of 20 applications, each result scored as the ranking scores it. Once with the
// window list read anew (on the thread pool, as a request 0.2 s after the
// last one does), once with the kept list (quick typing); beside them the
// read alone.
//
// Then what the user waits for: a keystroke at the root of a search model
// holding the switcher over 200 windows and a first-tier provider that
// answers at once with nothing, from the keystroke to the published rows of
// the switcher (the kept list), with the publishes a keystroke and the main
// thread's CPU time a keystroke: /1 as installed (answering from memory),
// /0 with the switcher placed as one that may wait (asked 0.1 s late). The
// floor is `BM_SearchReusingTheList/200`.

#include "Core/Async/SystemClock.h"
#include "Core/Commands/CommandAliasStore.h"
#include "Core/Commands/CommandRegistry.h"
#include "Core/Search/ContributionRegistry.h"
#include "Core/Search/SearchModel.h"
#include "Core/Search/SearchProvider.h"
#include "Core/Search/UsageRecorder.h"
#include "Core/Settings/SettingsStore.h"
#include "GuiLoopTurns.h"
#include "Platform/fake/FakeAppWindows.h"
#include "Platform/fake/FakeClock.h"
#include "Platform/fake/FakeProcessReader.h"
#include "Platform/fake/FakeRunningApps.h"
#include "Platform/fake/FakeUserEventTime.h"
#include "Windows/Switcher/WindowSnapshotCache.h"
#include "Windows/Switcher/WindowSwitcherInstall.h"

#include <QCoreApplication>
#include <QCoro/QCoroTask>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>

#include <algorithm>
#include <benchmark/benchmark.h>
#include <vector>

using namespace Orv;

namespace {

constexpr int applicationCount = 20;
constexpr uint ownUid = 1000;

struct Desktop {
    explicit Desktop(int windowCount, Clock& searchClock)
        : clock(searchClock) {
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

    Clock& clock;
    FakeProcessReader processes;
    FakeAppWindows appWindows{processes, ownUid};
    FakeRunningApps runningApps{processes, ownUid};
    FakeUserEventTime eventTime;
    ContributionRegistry contributions;
    CommandRegistry commands;
};

void BM_SearchReadingTheList(benchmark::State& state) {
    FakeClock clock;
    Desktop desktop(int(state.range(0)), clock);
    for (auto _ : state) {
        clock.advance(WindowSnapshotCache::ttl);
        benchmark::DoNotOptimize(desktop.search(QStringLiteral("notes")));
    }
}

// The read alone, as it runs on the thread pool: the two lists copied and
// the windows picked.
void BM_EnumerateWindows(benchmark::State& state) {
    FakeClock clock;
    Desktop desktop(int(state.range(0)), clock);
    for (auto _ : state)
        benchmark::DoNotOptimize(
            enumerateWindows(desktop.appWindows.windows(), desktop.runningApps.runningApps(), 1));
}

void BM_SearchReusingTheList(benchmark::State& state) {
    FakeClock clock;
    Desktop desktop(int(state.range(0)), clock);
    desktop.search(QStringLiteral("notes"));
    for (auto _ : state)
        benchmark::DoNotOptimize(desktop.search(QStringLiteral("notes")));
}

// A first-tier provider with nothing to say, answering at once.
class SilentProvider final : public SearchProvider {
public:
    QString id() const override { return QStringLiteral("orv.bench.silent"); }
    int priority() const override { return 0; }
    QCoro::Task<SearchResultList> search(SearchQuery) override { co_return {}; }
};

void BM_RootKeystrokeToSwitcherRows(benchmark::State& state) {
    // The switcher's list is read once and kept: its clock stands still.
    FakeClock windowClock;
    Desktop desktop(int(state.range(0)), windowClock);
    SystemClock clock;
    desktop.contributions.registerProvider(std::make_shared<SilentProvider>(),
                                           ProviderPlacement{0});
    if (state.range(1) == 0) {
        desktop.contributions.placeProvider(
            QStringLiteral("orv.windowSwitcher"),
            ProviderPlacement{3, std::nullopt, ProviderAnswers::MayWait});
    }
    QTemporaryDir stores;
    UsageRecorder usage(clock, stores.filePath(QStringLiteral("usage.json")));
    CommandAliasStore aliases(stores.filePath(QStringLiteral("aliases.json")));
    SettingsStore settings(stores.filePath(QStringLiteral("settings.json")));
    SearchModel model(desktop.contributions, desktop.commands, usage, aliases, settings, clock);
    const QStringList queries = {QStringLiteral("notes"), QStringLiteral("report"),
                                 QStringLiteral("inbox"), QStringLiteral("draft")};

    std::vector<double> milliseconds;
    int publishes = 0;
    qsizetype keystrokes = 0;
    const QMetaObject::Connection counting =
        QObject::connect(&model, &SearchModel::resultsChanged, [&] { ++publishes; });
    const qint64 mainCpuAtStart = Bench::threadCpuNs();
    for (auto _ : state) {
        const QString& query = queries.at(keystrokes++ % queries.size());
        QElapsedTimer timer;
        timer.start();
        model.setQuery(query);
        model.scheduleSearch();
        // Asleep in the loop until the search ends: its last publish has the rows.
        QEventLoop loop;
        QObject::connect(&model, &SearchModel::isSearchingChanged, &loop, [&] {
            if (!model.isSearching())
                loop.quit();
        });
        if (model.isSearching())
            loop.exec();
        milliseconds.push_back(double(timer.nsecsElapsed()) / 1e6);
        if (model.results().isEmpty())
            state.SkipWithError("the switcher's rows never came");
    }
    QObject::disconnect(counting);
    std::sort(milliseconds.begin(), milliseconds.end());
    state.counters["rows_p50_ms"] = milliseconds.at(milliseconds.size() / 2);
    state.counters["publishes_per_key"] = double(publishes) / double(keystrokes);
    state.counters["main_cpu_ms_per_key"] =
        double(Bench::threadCpuNs() - mainCpuAtStart) / 1e6 / double(keystrokes);
}

} // namespace

BENCHMARK(BM_SearchReadingTheList)->Arg(100)->Arg(200)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EnumerateWindows)->Arg(100)->Arg(200)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SearchReusingTheList)->Arg(100)->Arg(200)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RootKeystrokeToSwitcherRows)
    ->Args({200, 1})
    ->Args({200, 0})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(40);

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
