// SPDX-License-Identifier: GPL-3.0-or-later
// The clipboard history at its limit: 1,000 entries, 50 of them 100 KB texts,
// a quarter of them images.
//
// Add is what one capture costs the main thread: the search for a repeated
// copy, the prune (the oldest entry goes, often an image whose file removal
// is queued) and the save's mark. Encode is what the writer thread does for
// one save, beside Json::encode of the same array built beforehand, the
// floor. Open is what the main thread spends to construct the store: the
// read itself is only queued; Read is that read, as the writer thread runs it.

#include "Clipboard/History/ClipboardHistoryCodec.h"
#include "Clipboard/History/ClipboardImageFiles.h"
#include "Clipboard/History/ClipboardStore.h"
#include "ClipboardHistoryFolder.h"
#include "Core/Async/Clock.h"
#include "Core/Storage/AtomicFile.h"
#include "Core/Storage/JsonFileStore.h"
#include "Core/Storage/StorePersistenceQueue.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using Orv::ClipboardEntry;
using Orv::ClipboardHistoryCodec;
using Orv::ClipboardStore;
using namespace Qt::StringLiterals;

namespace {

constexpr int historySize = 1000;
constexpr int largeTexts = 50;
constexpr qsizetype largeTextSize = 100 * 1024;

// Newest first, a minute apart; every 20th entry a 100 KB text, every 4th an
// image, the rest short texts.
ClipboardHistoryCodec::History makeHistory() {
    const QDateTime newest = QDateTime::currentDateTimeUtc().addDays(-1);
    ClipboardHistoryCodec::History history;
    history.reserve(historySize);
    for (int i = 0; i < historySize; ++i) {
        ClipboardEntry entry{QUuid::createUuid(), ClipboardEntry::Kind::Text, std::nullopt,
                             std::nullopt,        newest.addSecs(-60 * i),    false};
        if (i % (historySize / largeTexts) == 10) {
            entry.text = QString(largeTextSize - 8, u'x') + QString::number(i).rightJustified(8);
        } else if (i % 4 == 1) {
            entry.kind = ClipboardEntry::Kind::Image;
            entry.imageRelativePath = Orv::ClipboardImageFiles::newImageName();
        } else {
            entry.text = u"copied text number %1 with some words in it"_s.arg(i);
        }
        history.append(std::move(entry));
    }
    return history;
}

// A store folder of its own, holding the history.
class HistoryFolder {
public:
    const ClipboardHistoryCodec::History history = makeHistory();

private:
    const Orv::Bench::ClipboardHistoryFolder m_folder{history};
};

using Orv::Bench::settleClipboardStore;
using Orv::Bench::waitForClipboardLoad;

void BM_AddNewCapture(benchmark::State& state) {
    const HistoryFolder folder;
    ClipboardStore store(Orv::Clock::system());
    if (!waitForClipboardLoad(store) || store.entries().size() != historySize) {
        state.SkipWithError("the history did not load");
        return;
    }
    int capture = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ClipboardEntry entry{QUuid::createUuid(),
                             ClipboardEntry::Kind::Text,
                             u"a new capture %1"_s.arg(capture++),
                             std::nullopt,
                             QDateTime::currentDateTimeUtc(),
                             false};
        state.ResumeTiming();
        store.add(std::move(entry));
        state.PauseTiming();
        settleClipboardStore();
        state.ResumeTiming();
    }
}

// Repeated copies of two 100 KB texts from the end of the list, each a fresh
// string as a capture reads it: the new text is normalized once, the stored
// ones are not normalized again.
void BM_AddRepeatedLargeCopy(benchmark::State& state) {
    const HistoryFolder folder;
    ClipboardStore store(Orv::Clock::system());
    if (!waitForClipboardLoad(store)) {
        state.SkipWithError("the history did not load");
        return;
    }
    const ClipboardEntry& deep = folder.history[historySize - 10];
    if (!deep.text || deep.text->size() < largeTextSize - 8) {
        state.SkipWithError("no large text at the end");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        ClipboardEntry entry{QUuid::createUuid(),
                             ClipboardEntry::Kind::Text,
                             QString(deep.text->constData(), deep.text->size()),
                             std::nullopt,
                             QDateTime::currentDateTimeUtc(),
                             false};
        const ClipboardEntry& other = folder.history[historySize - 30];
        ClipboardEntry back{QUuid::createUuid(),
                            other.kind,
                            QString(other.text->constData(), other.text->size()),
                            std::nullopt,
                            QDateTime::currentDateTimeUtc(),
                            false};
        state.ResumeTiming();
        store.add(std::move(entry));
        store.add(std::move(back));
        state.PauseTiming();
        settleClipboardStore();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * 2);
}

void BM_WriterEncode(benchmark::State& state) {
    const ClipboardHistoryCodec::History history = makeHistory();
    qsizetype bytes = 0;
    for (auto _ : state) {
        const auto encoded = ClipboardHistoryCodec::write(history, Orv::Json::Format::Pretty);
        bytes = encoded->size();
        benchmark::DoNotOptimize(encoded);
    }
    state.SetBytesProcessed(state.iterations() * bytes);
}

void BM_JsonEncodeFloor(benchmark::State& state) {
    const ClipboardHistoryCodec::History history = makeHistory();
    QJsonArray array;
    for (const ClipboardEntry& entry : history)
        array.append(ClipboardHistoryCodec::encodeEntry(entry));
    qsizetype bytes = 0;
    for (auto _ : state) {
        const auto encoded = Orv::Json::encode(array, Orv::Json::Format::Pretty);
        bytes = encoded->size();
        benchmark::DoNotOptimize(encoded);
    }
    state.SetBytesProcessed(state.iterations() * bytes);
}

void BM_OpenOnTheMainThread(benchmark::State& state) {
    const HistoryFolder folder;
    for (auto _ : state) {
        auto store = std::make_unique<ClipboardStore>(Orv::Clock::system());
        state.PauseTiming();
        if (!waitForClipboardLoad(*store))
            state.SkipWithError("the history did not load");
        store.reset();
        settleClipboardStore();
        state.ResumeTiming();
    }
}

void BM_ReadOnTheWriterThread(benchmark::State& state) {
    const ClipboardHistoryCodec::History history = makeHistory();
    const QByteArray bytes = *ClipboardHistoryCodec::write(history, Orv::Json::Format::Pretty);
    for (auto _ : state) {
        const std::optional<QJsonValue> json = Orv::Json::parse(bytes);
        auto decoded = ClipboardHistoryCodec::decode(*json);
        for (const ClipboardEntry& entry : *decoded)
            if (entry.text)
                benchmark::DoNotOptimize(entry.text->normalized(QString::NormalizationForm_C));
        benchmark::DoNotOptimize(decoded);
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}

BENCHMARK(BM_AddNewCapture)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AddRepeatedLargeCopy)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WriterEncode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JsonEncodeFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenOnTheMainThread)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadOnTheWriterThread)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Orv::JsonFileStore::flushAllAndWait();
    return 0;
}
