// SPDX-License-Identifier: GPL-3.0-or-later
// The index of the installed icon theme (Adwaita, inheriting hicolor, in
// /usr/share/icons), made as orv makes it at start:
//   make/cache: through each folder's icon-theme.cache (what orv does);
//   make/folders: every folder asked by name instead, as where a theme has
//     no cache (only which of its directories exist is read up front);
//   list_every_file: the floor of the index orv made before, every file of
//     every directory the themes list, listed with its full path;
//   lookup/cache, lookup/folders: one lookup of a name the theme has, at
//     32 pixels, through each index.
#include "Platform/linux/IconThemeIndex.h"

#include <QDir>
#include <QDirIterator>
#include <QStringList>

#include <benchmark/benchmark.h>

using namespace Orv;

namespace {

const QStringList searchPaths{QStringLiteral("/usr/share/icons")};
const QString theme = QStringLiteral("Adwaita");

IconThemeIndex::CacheUse cacheUse(const benchmark::State& state) {
    return state.range(0) ? IconThemeIndex::CacheUse::Read : IconThemeIndex::CacheUse::Ignore;
}

void BM_MakeIndex(benchmark::State& state) {
    for (auto _ : state) {
        const IconThemeIndex index(theme, searchPaths, {}, cacheUse(state));
        benchmark::DoNotOptimize(index.themes());
    }
}

void BM_ListEveryFile(benchmark::State& state) {
    for (auto _ : state) {
        qsizetype files = 0;
        for (const QString& name : {theme, QStringLiteral("hicolor")}) {
            const QString folder = searchPaths.first() + u'/' + name;
            QDirIterator directories(folder, QDir::Dirs | QDir::NoDotAndDotDot,
                                     QDirIterator::Subdirectories);
            while (directories.hasNext()) {
                const QDir directory(directories.next());
                for (const QString& file : directory.entryList(QDir::Files))
                    files += directory.filePath(file).size();
            }
        }
        benchmark::DoNotOptimize(files);
    }
}

void BM_Lookup(benchmark::State& state) {
    const IconThemeIndex index(theme, searchPaths, {}, cacheUse(state));
    if (!index.lookup(QStringLiteral("folder"), 32)) {
        state.SkipWithError("the installed theme has no \"folder\" icon");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(index.lookup(QStringLiteral("folder"), 32));
}

} // namespace

BENCHMARK(BM_MakeIndex)->ArgName("cache")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListEveryFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Lookup)->ArgName("cache")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
