// SPDX-License-Identifier: GPL-3.0-or-later
// A 64 MiB text copied in another program, captured into a history of 1,000
// short entries: the time from the copy to the entry in the history, and the
// GUI thread's longest turn meanwhile (the goal: 16 ms, one frame). The
// clipboard is the in-memory fake, so the figures are the monitor's and the
// store's, not the X server's (bench_ClipboardRead has the reader's).
//
// Counters: "gui_turn_max_us" and its neighbours (GuiLoopTurns.h), the worst
// of all iterations; "written_ms", the time until the writer thread has
// written the history holding the copy; "file_mb", the history file's size
// with the copy in it.

#include "Clipboard/History/ClipboardHistoryCodec.h"
#include "Clipboard/History/ClipboardStore.h"
#include "Clipboard/Monitor/ClipboardMonitor.h"
#include "ClipboardHistoryFolder.h"
#include "Core/Async/Clock.h"
#include "Core/Storage/AtomicFile.h"
#include "Core/Storage/JsonFileStore.h"
#include "Core/Storage/StorePersistenceQueue.h"
#include "GuiLoopTurns.h"
#include "Platform/fake/FakeClipboard.h"

#include <QCoreApplication>
#include <QCoro/QCoroTask>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <optional>

using Orv::ClipboardEntry;
using Orv::ClipboardHistoryCodec;
using Orv::ClipboardMonitor;
using Orv::ClipboardStore;
using namespace Qt::StringLiterals;

namespace {

// With the capture, the history holds the 1,000 entries its count limit keeps.
constexpr int historySize = 999;
constexpr qsizetype copySize = qsizetype(64) << 20;

// Short texts, newest first, a minute apart.
ClipboardHistoryCodec::History shortTexts() {
    const QDateTime newest = QDateTime::currentDateTimeUtc().addDays(-1);
    ClipboardHistoryCodec::History history;
    for (int i = 0; i < historySize; ++i)
        history.append({QUuid::createUuid(), ClipboardEntry::Kind::Text,
                        u"copied text number %1 with some words in it"_s.arg(i), std::nullopt,
                        newest.addSecs(-60 * i), false});
    return history;
}

QCoro::Task<> captureInto(ClipboardMonitor& monitor, bool& done) {
    co_await monitor.capture();
    done = true;
}

void BM_CaptureLargeText(benchmark::State& state) {
    const Orv::Bench::ClipboardHistoryFolder folder(shortTexts());
    ClipboardStore store(Orv::Clock::system());
    if (!Orv::Bench::waitForClipboardLoad(store) || store.entries().size() != historySize) {
        state.SkipWithError("the history did not load");
        return;
    }
    Orv::FakeClipboard clipboard;
    ClipboardMonitor monitor(store, clipboard, Orv::Clock::system());
    Orv::Bench::GuiLoopTurns worst;
    double writtenMs = 0;
    double fileMb = 0;
    int copy = 0;
    for (auto _ : state) {
        // Each copy differs, as each copy of a user's would.
        QByteArray text(copySize, 'x');
        const QByteArray number = QByteArray::number(copy++);
        text.replace(0, number.size(), number);
        text[copySize / 2] = '\n';
        clipboard.offer({{u"UTF8_STRING"_s, text}});
        text.clear();
        Orv::Bench::settleClipboardStore();

        const qint64 start = Orv::Bench::monotonicNs();
        bool done = false;
        qint64 recordedNs = 0;
        // Started from within the watched loop, as a tick starts it.
        std::optional<QCoro::Task<>> capturing;
        QMetaObject::invokeMethod(
            qApp, [&] { capturing.emplace(captureInto(monitor, done)); }, Qt::QueuedConnection);
        const Orv::Bench::GuiLoopTurns turns = Orv::Bench::watchGuiLoop([&] {
            if (done && recordedNs == 0)
                recordedNs = Orv::Bench::monotonicNs() - start;
            return done && !store.pendingWrite();
        });
        state.SetIterationTime(double(recordedNs) / 1e9);
        worst.add(turns);
        Orv::StorePersistenceQueue::shared().waitForQueuedWork();
        writtenMs += double(Orv::Bench::monotonicNs() - start) / 1e6;
        fileMb += double(QFileInfo(store.filePath()).size()) / double(1 << 20);
        if (store.entries().size() != historySize + 1) {
            state.SkipWithError("the copy was not recorded");
            return;
        }
        store.deleteEntry(store.entries().constFirst().id);
        Orv::Bench::settleClipboardStore();
    }
    worst.report(state);
    state.counters["written_ms"] = writtenMs / double(state.iterations());
    state.counters["file_mb"] = fileMb / double(state.iterations());
}

BENCHMARK(BM_CaptureLargeText)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Orv::JsonFileStore::flushAllAndWait();
    return 0;
}
