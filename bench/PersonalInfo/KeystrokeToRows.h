// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A keystroke in a mode as the user waits for it: the search model searches
// the mode for the typed text and publishes, and the list reads what it
// shows of every published row (the id, title, subtitle, the row's data with
// its badge, whether it has actions), as the result list does for each row it
// makes. Reports "rows_p50_ms" and "rows_p95_ms" (the text set to the rows
// read), "main_cpu_ms_per_key" (the main thread's CPU time a keystroke, which
// the store's own threads do not add to) and "rows" (the most listed).

#include "../GuiLoopTurns.h"
#include "../PublishFigures.h"
#include "Core/Async/SystemClock.h"
#include "Core/Commands/CommandAliasStore.h"
#include "Core/Commands/CommandRegistry.h"
#include "Core/Search/ContributionRegistry.h"
#include "Core/Search/SearchModel.h"
#include "Core/Search/UsageRecorder.h"
#include "Core/Settings/SettingsStore.h"
#include "Platform/fake/FakeApplicationLauncher.h"
#include "Platform/fake/FakeClipboard.h"
#include "Platform/fake/FakeDefaultApplications.h"
#include "Platform/fake/FakeUserEventTime.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <vector>

namespace Orv::Bench {

/// A search model with registries for a feature to install into, fakes for
/// what the feature's commands would reach, its stores in a scratch folder,
/// timed by the system clock.
struct ModeSearch {

    /// Types each of `typed` in turn into `mode`, one keystroke an iteration.
    void typeInto(benchmark::State& state, const LauncherMode& mode, const QStringList& typed) {
        model.enterMode(mode);
        waitForRows();
        std::vector<double> milliseconds;
        qsizetype rows = 0;
        qsizetype keystrokes = 0;
        const qint64 mainCpuAtStart = threadCpuNs();
        for (auto _ : state) {
            QElapsedTimer timer;
            timer.start();
            model.setQuery(typed.at(keystrokes++ % typed.size()));
            model.scheduleSearch();
            rows = std::max(rows, waitForRows());
            milliseconds.push_back(double(timer.nsecsElapsed()) / 1e6);
        }
        state.counters["rows_p50_ms"] = percentile(milliseconds, 0.5);
        state.counters["rows_p95_ms"] = percentile(milliseconds, 0.95);
        state.counters["main_cpu_ms_per_key"] =
            double(threadCpuNs() - mainCpuAtStart) / 1e6 / double(keystrokes);
        state.counters["rows"] = double(rows);
    }

    /// Asleep in the loop until the search ends, then reads every row as the
    /// list does; how many there are.
    qsizetype waitForRows() {
        if (model.isSearching()) {
            QEventLoop loop;
            QObject::connect(&model, &SearchModel::isSearchingChanged, &loop, [&] {
                if (!model.isSearching())
                    loop.quit();
            });
            loop.exec();
        }
        for (const auto& result : model.results()) {
            benchmark::DoNotOptimize(result->id());
            benchmark::DoNotOptimize(result->title());
            benchmark::DoNotOptimize(result->subtitle());
            benchmark::DoNotOptimize(result->rowData());
            benchmark::DoNotOptimize(result->actions().isEmpty());
        }
        return model.results().size();
    }

    ContributionRegistry contributions;
    CommandRegistry commands;
    FakeClipboard clipboard;
    FakeApplicationLauncher launcher;
    FakeDefaultApplications defaults;
    FakeUserEventTime eventTime;
    QTemporaryDir stores;
    SystemClock clock;
    UsageRecorder usage{clock, stores.filePath(QStringLiteral("usage.json"))};
    CommandAliasStore aliases{stores.filePath(QStringLiteral("aliases.json"))};
    SettingsStore settings{stores.filePath(QStringLiteral("settings.json"))};
    SearchModel model{contributions, commands, usage, aliases, settings, clock};
};

} // namespace Orv::Bench
