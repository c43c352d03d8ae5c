// SPDX-License-Identifier: GPL-3.0-or-later
// Cuts agent tool output into lines the way the runners read it: one 50 MB
// line arriving in 64 KB chunks, and 100,000 short lines arriving in 64 KB
// chunks. Throughput counts the bytes fed; both must stay flat as sizes grow
// (no rescan of the buffer per chunk, no removal from its front per line), so
// the smaller sizes are reported beside them.

#include "Agents/Runners/LineCutter.h"

#include <QByteArray>

#include <benchmark/benchmark.h>

namespace {

constexpr qsizetype chunkBytes = 64 << 10;

void feed(benchmark::State& state, const QByteArray& stream, qsizetype expectedLines) {
    for (auto _ : state) {
        Orv::LineCutter cutter;
        qsizetype lines = 0;
        qsizetype bytes = 0;
        for (qsizetype at = 0; at < stream.size(); at += chunkBytes) {
            cutter.append(
                QByteArrayView(stream).sliced(at, std::min(chunkBytes, stream.size() - at)));
            while (const auto line = cutter.nextLine()) {
                ++lines;
                bytes += line->size();
            }
        }
        benchmark::DoNotOptimize(bytes);
        if (lines != expectedLines)
            state.SkipWithError("wrong number of lines");
    }
    state.SetBytesProcessed(state.iterations() * stream.size());
}

// One line of `megabytes` MB.
void BM_OneLongLine(benchmark::State& state) {
    QByteArray stream(state.range(0) << 20, 'x');
    stream.back() = '\n';
    feed(state, stream, 1);
}

// `count` lines of about 80 bytes, as the tool's streamed fragments are.
void BM_ShortLines(benchmark::State& state) {
    const QByteArray line = R"({"type":"stream_event","event":{"delta":{"text":"a few words"}}})"
                            "\n";
    const QByteArray stream = line.repeated(state.range(0));
    feed(state, stream, state.range(0));
}

} // namespace

BENCHMARK(BM_OneLongLine)->Arg(5)->Arg(12)->Arg(25)->Arg(50)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShortLines)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
