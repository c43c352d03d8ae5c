// SPDX-License-Identifier: GPL-3.0-or-later
// Saving and loading the usage store, the store that grows with every result
// the user runs: 10,000 and 100,000 keys, fitted to n log n.
//
// Save is what the writer thread did for one save before saves kept their
// encoded records: encode every record, write the bytes to a temporary file,
// flush it to the disk and rename it over the file. Encode is the same
// without the disk, DiskWrite the disk without the encoding. SaveAfterUse is
// a save as the store makes it now, after one use (every other one a new
// key): the changed record encoded into the members the saves before kept,
// the file joined in a reused buffer and written as Save writes it;
// EncodeAfterUse the same without the disk. Load is what the store does at start: read the file and
// its records straight from the bytes; LoadParsed reads them through the JSON parser, as any file
// not in the writer's compact form is read.

#include "Core/Search/UsageCodec.h"
#include "Core/Search/UsageFileEncoder.h"
#include "Core/Storage/AtomicFile.h"
#include "Core/Storage/Json.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <random>

using namespace Qt::StringLiterals;

namespace {

// Keys shaped like the real ones ("orv.apps.<desktop id>", result ids with
// paths), counts mostly small, uses spread over two years to the millisecond.
Orv::UsageCodec::Stats makeStats(qsizetype count) {
    std::mt19937 random(20260101);
    Orv::UsageCodec::Stats stats;
    stats.reserve(count);
    const QStringList kinds{u"orv.apps.org.gnome."_s, u"orv.files./home/user/Documents/"_s,
                            u"orv.commands.orv.clipboard."_s, u"orv.alias."_s};
    for (qsizetype index = 0; index < count; ++index) {
        const QString key =
            kinds.at(index % kinds.size()) + u"item-"_s + QString::number(index * 7919 % count);
        const qint64 uses = 1 + qint64(random() % 40);
        const double seconds =
            788950800.0 - double(random() % (2 * 365 * 86400)) - double(random() % 1000) / 1000.0;
        stats.insert(key, {uses, Orv::Json::fromReferenceSeconds(seconds)});
    }
    return stats;
}

QByteArray encodeStats(const Orv::UsageCodec::Stats& stats) {
    return *Orv::UsageCodec::write(stats, Orv::Json::Format::Compact);
}

void BM_UsageEncode(benchmark::State& state) {
    const Orv::UsageCodec::Stats stats = makeStats(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(encodeStats(stats));
    state.SetComplexityN(state.range(0));
}

void BM_UsageSave(benchmark::State& state) {
    const Orv::UsageCodec::Stats stats = makeStats(state.range(0));
    const QTemporaryDir folder;
    const QString path = folder.path() + u"/usage.json"_s;
    for (auto _ : state) {
        if (Orv::AtomicFile::write(path, encodeStats(stats)))
            state.SkipWithError("the write failed");
    }
    state.counters["bytes"] = double(QFile(path).size());
    state.SetComplexityN(state.range(0));
}

// One use of a result after another, each saved as the store saves it.
void saveAfterUse(benchmark::State& state, bool toDisk) {
    Orv::UsageCodec::Stats stats = makeStats(state.range(0));
    const QStringList keys = stats.keys();
    const QTemporaryDir folder;
    const QString path = folder.path() + u"/usage.json"_s;
    Orv::UsageFileEncoder encoder;
    quint64 generation = 0;
    if (!encoder.write(stats, generation, Orv::Json::Format::Compact)) {
        state.SkipWithError("the first encoding failed");
        return;
    }
    qint64 use = 0;
    for (auto _ : state) {
        ++use;
        const QString key =
            use % 2 == 0 ? keys.at(use % keys.size()) : u"orv.apps.new-"_s + QString::number(use);
        Orv::UsageRecord& record = stats[key];
        record.count += 1;
        record.lastUsed = Orv::Json::fromReferenceSeconds(788950800.0 + double(use));
        encoder.markChanged(key, ++generation);
        const std::optional<QByteArray> bytes =
            encoder.write(stats, generation, Orv::Json::Format::Compact);
        if (!bytes || (toDisk && Orv::AtomicFile::write(path, *bytes))) {
            state.SkipWithError("the save failed");
            break;
        }
        benchmark::DoNotOptimize(bytes);
    }
    if (toDisk)
        state.counters["bytes"] = double(QFile(path).size());
}

void BM_UsageSaveAfterUse(benchmark::State& state) {
    saveAfterUse(state, true);
}

void BM_UsageEncodeAfterUse(benchmark::State& state) {
    saveAfterUse(state, false);
}

// The store's read: the bytes read straight when they are in the compact form
// the writer gives (`direct`), or else (and always when not `direct`) parsed
// to a QJsonValue and decoded, as every file was read before.
void loadUsage(benchmark::State& state, bool direct) {
    const QTemporaryDir folder;
    const QString path = folder.path() + u"/usage.json"_s;
    if (Orv::AtomicFile::write(path, encodeStats(makeStats(state.range(0))))) {
        state.SkipWithError("the write failed");
        return;
    }
    for (auto _ : state) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            state.SkipWithError("the read failed");
            break;
        }
        const QByteArray bytes = file.readAll();
        std::optional<Orv::UsageCodec::Stats> stats;
        if (direct)
            stats = Orv::UsageCodec::read(bytes);
        if (!stats) {
            const std::optional<QJsonValue> json = Orv::Json::parse(bytes);
            stats = json ? Orv::UsageCodec::decode(*json) : std::nullopt;
        }
        if (!stats || stats->size() != state.range(0)) {
            state.SkipWithError("the file did not read back");
            break;
        }
        benchmark::DoNotOptimize(stats);
    }
    state.SetComplexityN(state.range(0));
}

void BM_UsageLoad(benchmark::State& state) {
    loadUsage(state, true);
}

void BM_UsageLoadParsed(benchmark::State& state) {
    loadUsage(state, false);
}

// The floor of any save that replaces the whole file: the same bytes, already
// encoded, written to a temporary file, flushed to the disk and renamed.
void BM_UsageDiskWrite(benchmark::State& state) {
    const QByteArray bytes = encodeStats(makeStats(state.range(0)));
    const QTemporaryDir folder;
    const QString path = folder.path() + u"/usage.json"_s;
    for (auto _ : state) {
        if (Orv::AtomicFile::write(path, bytes))
            state.SkipWithError("the write failed");
    }
    state.SetComplexityN(state.range(0));
}

} // namespace

BENCHMARK(BM_UsageEncode)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oNLogN);
BENCHMARK(BM_UsageSave)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oNLogN);
BENCHMARK(BM_UsageSaveAfterUse)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UsageEncodeAfterUse)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UsageDiskWrite)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UsageLoad)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oNLogN);
BENCHMARK(BM_UsageLoadParsed)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oNLogN);

BENCHMARK_MAIN();
