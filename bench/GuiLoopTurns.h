// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractEventDispatcher>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <benchmark/benchmark.h>
#include <ctime>

namespace Orv::Bench {

/// How the GUI thread's event loop turned while something ran beside it.
/// One thread.
struct GuiLoopTurns {
    qint64 longestStallNs = 0; // a 1 ms timer's longest lateness
    qint64 longestBusyNs = 0;  // the longest work between two waits for events
    qint64 longestCpuNs = 0;   // the most CPU time the thread used between two firings

    void add(const GuiLoopTurns& other) {
        longestStallNs = std::max(longestStallNs, other.longestStallNs);
        longestBusyNs = std::max(longestBusyNs, other.longestBusyNs);
        longestCpuNs = std::max(longestCpuNs, other.longestCpuNs);
    }
    /// As the counters "gui_stall_max_us", "gui_busy_max_us" and "gui_cpu_max_us".
    void report(benchmark::State& state) const {
        state.counters["gui_stall_max_us"] = double(longestStallNs) / 1000.0;
        state.counters["gui_busy_max_us"] = double(longestBusyNs) / 1000.0;
        state.counters["gui_cpu_max_us"] = double(longestCpuNs) / 1000.0;
    }
};

/// The CPU time the calling thread has used.
inline qint64 threadCpuNs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

/// Runs the GUI thread's event loop until `done`, with a 1 ms timer: the
/// longest wait between two of its firings beyond the 1 ms (how long the GUI
/// thread could not turn; on a loaded machine, mostly the scheduler's), and
/// the longest the thread worked between waking and waiting again, and the
/// most CPU time it used between two firings (what the work on the GUI
/// thread itself costs, which the scheduler does not blur; the glib event
/// dispatcher of a QGuiApplication does not report its waits, so there only
/// the CPU time tells).
template <typename Done>
GuiLoopTurns watchGuiLoop(Done done) {
    QEventLoop loop;
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    timer.setInterval(1);
    QElapsedTimer sinceLast;
    QElapsedTimer sinceAwake;
    qint64 cpuAtLast = threadCpuNs();
    GuiLoopTurns turns;
    QObject::connect(&timer, &QTimer::timeout, &loop, [&] {
        turns.longestStallNs = std::max(turns.longestStallNs, sinceLast.nsecsElapsed() - 1'000'000);
        sinceLast.restart();
        const qint64 cpu = threadCpuNs();
        turns.longestCpuNs = std::max(turns.longestCpuNs, cpu - cpuAtLast);
        cpuAtLast = cpu;
        if (done())
            loop.quit();
    });
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    const QMetaObject::Connection awake =
        QObject::connect(dispatcher, &QAbstractEventDispatcher::awake, [&] { sinceAwake.start(); });
    const QMetaObject::Connection blocking =
        QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, [&] {
            if (sinceAwake.isValid())
                turns.longestBusyNs = std::max(turns.longestBusyNs, sinceAwake.nsecsElapsed());
        });
    sinceLast.start();
    timer.start();
    loop.exec();
    QObject::disconnect(awake);
    QObject::disconnect(blocking);
    return turns;
}

} // namespace Orv::Bench
