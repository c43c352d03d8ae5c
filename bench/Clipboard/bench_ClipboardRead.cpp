// SPDX-License-Identifier: GPL-3.0-or-later
// Reading another program's 20 MB image/png, under an X display: through
// Orv's selection reader, and with xclip -o as the peer. The reader's case
// also runs the GUI thread's event loop with a 1 ms timer and reports the
// longest it was kept from firing while the read ran ("gui_stall_max_us"),
// beside the same loop with nothing read: a read must never stall it. As the
// timer's lateness also counts the scheduler's (several ms on a busy or
// virtual machine), the cases also give the longest stretch the GUI thread
// spent working between two waits for events, less its waits for a CPU
// ("gui_turn_max_us"): the time a read's own work on the GUI thread could
// keep it from turning.
//
// Needs DISPLAY (scripts/test.sh's Xvfb or one of your own); the owner is the
// orv-clipboard-owner fixture, which sends by INCR what does not fit one request.

#include "GuiLoopTurns.h"
#include "Platform/linux/X11SelectionReader.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <cstdio>

using Orv::Clipboard;
using Orv::X11SelectionReader;
using Orv::Bench::GuiLoopTurns;
using Orv::Bench::watchGuiLoop;
using namespace Qt::StringLiterals;

namespace {

qsizetype g_pngSize = 0;

// A 2300 × 2300 PNG of noise, stored uncompressed: about 21 MB.
QByteArray noisyPng() {
    QImage image(2300, 2300, QImage::Format_ARGB32);
    QRandomGenerator generator(56);
    for (int y = 0; y < image.height(); ++y)
        generator.fillRange(reinterpret_cast<quint32*>(image.scanLine(y)), image.width());
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG", 0);
    return bytes;
}

void BM_ReaderRead(benchmark::State& state) {
    X11SelectionReader reader;
    GuiLoopTurns turns;
    for (auto _ : state) {
        auto future = reader.read(Clipboard::Selection::Clipboard, u"image/png"_s);
        turns.add(watchGuiLoop([&] { return future.isFinished(); }));
        const std::optional<QByteArray> bytes = future.result();
        if (!bytes || bytes->size() != g_pngSize) {
            state.SkipWithError("the reader did not read the image whole");
            return;
        }
    }
    turns.report(state);
    state.SetBytesProcessed(state.iterations() * g_pngSize);
}

// The same GUI-thread loop for a second with nothing read: the stalls the
// machine's load alone causes, to set beside the reader's.
void BM_GuiLoopAlone(benchmark::State& state) {
    GuiLoopTurns turns;
    for (auto _ : state) {
        QElapsedTimer elapsed;
        elapsed.start();
        turns.add(watchGuiLoop([&] { return elapsed.hasExpired(1000); }));
    }
    turns.report(state);
}

void BM_XclipRead(benchmark::State& state) {
    for (auto _ : state) {
        QProcess xclip;
        xclip.start(u"xclip"_s,
                    {u"-selection"_s, u"clipboard"_s, u"-o"_s, u"-t"_s, u"image/png"_s});
        qsizetype received = 0;
        while (xclip.waitForReadyRead(10000))
            received += xclip.readAllStandardOutput().size();
        xclip.waitForFinished();
        received += xclip.readAllStandardOutput().size();
        if (received != g_pngSize) {
            state.SkipWithError("xclip did not read the image whole");
            return;
        }
    }
    state.SetBytesProcessed(state.iterations() * g_pngSize);
}

BENCHMARK(BM_ReaderRead)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_XclipRead)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_GuiLoopAlone)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        std::fprintf(stderr, "bench_ClipboardRead needs an X display (DISPLAY)\n");
        return 1;
    }
    QTemporaryDir folder;
    const QByteArray png = noisyPng();
    g_pngSize = png.size();
    QFile file(folder.filePath(u"image.png"_s));
    if (!file.open(QIODevice::WriteOnly) || file.write(png) != png.size())
        return 1;
    file.close();
    QProcess owner;
    owner.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    owner.start(QStringLiteral(ORV_CLIPBOARD_OWNER), {u"image/png="_s + file.fileName()});
    if (!owner.waitForReadyRead(30000) || owner.readLine() != "ready\n")
        return 1;
    std::fprintf(stderr, "owner offers %lld bytes of image/png\n", qlonglong(g_pngSize));

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    owner.kill();
    owner.waitForFinished();
    return 0;
}
