// SPDX-License-Identifier: GPL-3.0-or-later
// Keystroke to first published results: the search model over the built-in
// providers that exist (applications with 1,000, 5,000 or 10,000 installed
// and 20 running, processes, Wi-Fi), 200 queries typed one character at a
// time, each timed from the query change to the model's first publish.
// Reports the 50th and 95th percentiles in milliseconds, and the main
// thread's CPU time per query.

#include "Core/Async/SystemClock.h"
#include "Core/Commands/CommandAliasStore.h"
#include "Core/Commands/CommandRegistry.h"
#include "Core/Search/ContributionRegistry.h"
#include "Core/Search/SearchModel.h"
#include "Core/Search/UsageRecorder.h"
#include "Core/Settings/SettingsStore.h"
#include "GuiLoopTurns.h"
#include "Platform/fake/FakeAppWindows.h"
#include "Platform/fake/FakeApplicationLauncher.h"
#include "Platform/fake/FakeProcessReader.h"
#include "Platform/fake/FakeRunningApps.h"
#include "Platform/fake/FakeUserEventTime.h"
#include "Platform/fake/FakeWifi.h"
#include "Utilities/Apps/AppCacheService.h"
#include "Utilities/Apps/AppsInstall.h"
#include "Utilities/Network/NetworkInstall.h"
#include "Utilities/Processes/ProcessesInstall.h"

#include <QCoreApplication>
#include <QCoro/QCoroTask>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>

#include <algorithm>
#include <benchmark/benchmark.h>
#include <functional>

using namespace Qt::StringLiterals;

namespace {

const QStringList words = {u"Visual"_s, u"Studio"_s, u"Code"_s,     u"Terminal"_s, u"Files"_s,
                           u"Mail"_s,   u"Maps"_s,   u"Calendar"_s, u"Writer"_s,   u"Player"_s,
                           u"Editor"_s, u"Photo"_s,  u"Music"_s,    u"Notes"_s,    u"Browser"_s};

QList<Orv::AppEntry> installedApps(int count) {
    QList<Orv::AppEntry> apps;
    const QDateTime base(QDate(2025, 12, 1), QTime(9, 0), Qt::UTC);
    for (int i = 0; i < count; ++i) {
        Orv::AppEntry entry;
        const QString id = u"org.bench.App"_s + QString::number(i);
        entry.id = u"installed:"_s + id;
        entry.name = words[i % words.size()] + u' ' + words[(i / 7) % words.size()] + u' ' +
                     QString::number(i);
        entry.bundleIdentifier = id;
        entry.iconPath = u"/usr/share/applications/"_s + id + u".desktop"_s;
        if (i % 3 == 0)
            entry.lastUsedDate = base.addSecs(i * 600);
        entry.kind = Orv::AppKind::installed(QUrl::fromLocalFile(*entry.iconPath));
        apps.append(entry);
    }
    return apps;
}

// Runs the event loop, asleep between events, until `done` holds; `model`'s
// publishes and the ends of its searches are when to look again.
void waitOnLoop(const Orv::SearchModel& model, const std::function<bool()>& done) {
    if (done())
        return;
    QEventLoop loop;
    const auto look = [&] {
        if (done())
            loop.quit();
    };
    QObject::connect(&model, &Orv::SearchModel::resultsChanged, &loop, look);
    QObject::connect(&model, &Orv::SearchModel::isSearchingChanged, &loop, look);
    loop.exec();
}

// 200 queries, each a prefix of a typed phrase, one character longer than
// the one before; a new phrase starts over from its first character.
QStringList typedQueries() {
    QStringList queries;
    for (int phrase = 0; queries.size() < 200; ++phrase) {
        const QString text = words[phrase % words.size()].toLower() + u' ' +
                             words[(phrase * 5 + 3) % words.size()].toLower();
        for (qsizetype length = 1; length <= text.size() && queries.size() < 200; ++length)
            queries.append(text.left(length));
    }
    return queries;
}

void BM_KeystrokeToFirstResults(benchmark::State& state) {
    QTemporaryDir stores;
    Orv::SystemClock clock;
    Orv::AppIndexSources sources;
    const QList<Orv::AppEntry> installed = installedApps(int(state.range(0)));
    sources.scanFolders = [installed] { return Orv::AppFolderScan{installed, {}}; };
    sources.scanExports = [](const QSet<QString>&, Orv::AppScanCollector&) {};
    Orv::AppCacheService cache(clock, sources);
    cache.refreshInstalledApps(true);
    // Asleep in the event loop until the index is in, as every wait here:
    // a thread spinning on the loop would take the CPU the search's workers
    // are measured on.
    QCoro::waitFor(cache.refreshTask().result());

    Orv::FakeProcessReader reader;
    Orv::FakeRunningApps apps(reader, 1000);
    Orv::FakeAppWindows windows(reader, 1000);
    QList<Orv::RunningApp> running;
    for (int i = 0; i < 20; ++i) {
        Orv::RunningApp app;
        app.pid = 2000 + i;
        app.name = words[i % words.size()] + u" Window"_s;
        app.desktopID = i % 2 ? u"org.bench.App"_s + QString::number(i * 30) : QString();
        app.windows = {quint32(i + 1)};
        running.append(app);
    }
    apps.setRunningApps(running);
    Orv::FakeApplicationLauncher launcher;
    Orv::FakeUserEventTime eventTime;
    Orv::FakeWifi wifi;

    Orv::ContributionRegistry contributions;
    Orv::CommandRegistry commands;
    Orv::installApps(contributions, commands, {cache, apps, windows, launcher, eventTime, clock});
    Orv::installProcesses(contributions, commands, apps, 1);
    Orv::installNetwork(contributions, commands, wifi);
    Orv::UsageRecorder usage(clock, stores.filePath(u"usage.json"_s));
    Orv::CommandAliasStore aliases(stores.filePath(u"aliases.json"_s));
    Orv::SettingsStore settings(stores.filePath(u"settings.json"_s));
    Orv::SearchModel model(contributions, commands, usage, aliases, settings, clock);

    const QStringList queries = typedQueries();
    std::vector<double> milliseconds;
    const qint64 mainCpuAtStart = Orv::Bench::threadCpuNs();
    for (auto _ : state) {
        milliseconds.clear();
        for (const QString& query : queries) {
            bool published = false;
            const auto connection = QObject::connect(&model, &Orv::SearchModel::resultsChanged,
                                                     [&] { published = true; });
            QElapsedTimer timer;
            timer.start();
            model.setQuery(query);
            model.scheduleSearch();
            // A search whose list did not change publishes nothing new: its end counts.
            waitOnLoop(model, [&] { return published || !model.isSearching(); });
            milliseconds.push_back(double(timer.nsecsElapsed()) / 1e6);
            QObject::disconnect(connection);
            // Let the search finish, as the next keystroke would find it.
            waitOnLoop(model, [&] { return !model.isSearching(); });
        }
    }
    std::sort(milliseconds.begin(), milliseconds.end());
    const auto at = [&](double fraction) {
        return milliseconds[std::min(milliseconds.size() - 1,
                                     size_t(fraction * double(milliseconds.size())))];
    };
    state.counters["p50_ms"] = at(0.50);
    state.counters["p95_ms"] = at(0.95);
    state.counters["max_ms"] = milliseconds.back();
    // The main thread's own share: it waits asleep, so this is the search's
    // work there (the queries, the merge, the publish), not a spin.
    state.counters["main_cpu_ms_per_query"] = double(Orv::Bench::threadCpuNs() - mainCpuAtStart) /
                                              1e6 / double(state.iterations() * queries.size());
}

} // namespace

BENCHMARK(BM_KeystrokeToFirstResults)
    ->Arg(1000)
    ->Arg(5000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
