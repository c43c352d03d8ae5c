// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <ctime>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

namespace Orv::Bench {

/// How the GUI thread's event loop turned while something ran beside it.
/// One thread.
struct GuiLoopTurns {
    qint64 longestStallNs = 0;   // a 1 ms timer's longest lateness
    qint64 longestTurnNs = 0;    // the longest work between two waits for events
    qint64 longestOwnTurnNs = 0; // the same, a turn that never blocked as its CPU time
    qint64 longestCpuNs = 0;     // the most CPU time the thread used between two firings

    void add(const GuiLoopTurns& other) {
        longestStallNs = std::max(longestStallNs, other.longestStallNs);
        longestTurnNs = std::max(longestTurnNs, other.longestTurnNs);
        longestOwnTurnNs = std::max(longestOwnTurnNs, other.longestOwnTurnNs);
        longestCpuNs = std::max(longestCpuNs, other.longestCpuNs);
    }
    /// As the counters "gui_stall_max_us", "gui_turn_max_us",
    /// "gui_turn_own_max_us" and "gui_cpu_max_us"; turns of -1 when the
    /// loop's waits could not be seen.
    void report(benchmark::State& state) const {
        state.counters["gui_stall_max_us"] = double(longestStallNs) / 1000.0;
        state.counters["gui_turn_max_us"] =
            longestTurnNs < 0 ? -1.0 : double(longestTurnNs) / 1000.0;
        state.counters["gui_turn_own_max_us"] =
            longestOwnTurnNs < 0 ? -1.0 : double(longestOwnTurnNs) / 1000.0;
        state.counters["gui_cpu_max_us"] = double(longestCpuNs) / 1000.0;
    }
};

/// The CPU time the calling thread has used.
inline qint64 threadCpuNs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

inline qint64 monotonicNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return qint64(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

/// The GUI thread's turns as the glib main loop makes them: the time from
/// one return from poll() to the next call of it (the work of one loop
/// turn, round trips to the X server included), less the time the thread
/// waited meanwhile for a CPU (its scheduler run delay). Neither the
/// event loop's oversleeping in poll() nor a loaded machine's queueing
/// counts. QAbstractEventDispatcher's awake() is not emitted by the glib
/// dispatcher before a blocking wait, so the wait is watched where glib
/// makes it: its poll function. glib is reached through the symbols Qt
/// already loaded (no development headers needed). Beside it the same turns
/// with a turn in which the thread never blocked (no voluntary context
/// switch) counted as the CPU time it got: on a virtual machine the host may
/// take the CPU away mid-turn, or interrupts hold it, unseen by the thread's
/// run delay; a turn that waited (on the X server) keeps its whole length.
/// Main thread only.
class GlibTurnWatch {
public:
    GlibTurnWatch() {
        using DefaultContext = void* (*)();
        using SetPoll = void (*)(void*, PollFunc);
        using GetPoll = PollFunc (*)(void*);
        const auto context =
            reinterpret_cast<DefaultContext>(dlsym(RTLD_DEFAULT, "g_main_context_default"));
        const auto setPoll =
            reinterpret_cast<SetPoll>(dlsym(RTLD_DEFAULT, "g_main_context_set_poll_func"));
        const auto getPoll =
            reinterpret_cast<GetPoll>(dlsym(RTLD_DEFAULT, "g_main_context_get_poll_func"));
        char path[64];
        std::snprintf(path, sizeof path, "/proc/self/task/%d/schedstat", int(gettid()));
        s_schedstat = open(path, O_RDONLY | O_CLOEXEC);
        if (!context || !setPoll || !getPoll || s_schedstat < 0)
            return;
        m_context = context();
        m_setPoll = setPoll;
        s_poll = getPoll(m_context);
        s_lastReturnNs = 0;
        s_longestNs = 0;
        s_longestOwnNs = 0;
        setPoll(m_context, &watchedPoll);
    }
    ~GlibTurnWatch() {
        if (m_setPoll)
            m_setPoll(m_context, s_poll);
        if (s_schedstat >= 0)
            close(s_schedstat);
        s_schedstat = -1;
    }
    GlibTurnWatch(const GlibTurnWatch&) = delete;
    GlibTurnWatch& operator=(const GlibTurnWatch&) = delete;

    /// The longest turn so far; -1 when the loop is not glib's.
    qint64 longestNs() const { return m_setPoll ? s_longestNs : -1; }
    /// The same with the turns that never blocked as their CPU time.
    qint64 longestOwnNs() const { return m_setPoll ? s_longestOwnNs : -1; }

private:
    struct PollFd {
        int fd;
        unsigned short events;
        unsigned short revents;
    };
    using PollFunc = int (*)(PollFd*, unsigned, int);

    // The thread's run delay so far (the second field of its schedstat).
    static qint64 runDelayNs() {
        char text[96];
        const ssize_t read = pread(s_schedstat, text, sizeof text - 1, 0);
        if (read <= 0)
            return 0;
        text[read] = 0;
        long long onCpu = 0;
        long long waiting = 0;
        return std::sscanf(text, "%lld %lld", &onCpu, &waiting) == 2 ? qint64(waiting) : 0;
    }

    // The times the thread has blocked so far.
    static long blockedCount() {
        rusage usage{};
        getrusage(RUSAGE_THREAD, &usage);
        return usage.ru_nvcsw;
    }

    static int watchedPoll(PollFd* fds, unsigned count, int timeout) {
        const qint64 calledNs = monotonicNs();
        const qint64 cpuNs = threadCpuNs();
        const long blocked = blockedCount();
        const qint64 delayNs = runDelayNs();
        if (s_lastReturnNs != 0) {
            const qint64 turnNs = calledNs - s_lastReturnNs - (delayNs - s_delayAtReturnNs);
            s_longestNs = std::max(s_longestNs, turnNs);
            s_longestOwnNs = std::max(
                s_longestOwnNs,
                blocked != s_blockedAtReturn ? turnNs : std::min(turnNs, cpuNs - s_cpuAtReturnNs));
        }
        const int result = s_poll(fds, count, timeout);
        s_delayAtReturnNs = runDelayNs();
        s_blockedAtReturn = blockedCount();
        s_cpuAtReturnNs = threadCpuNs();
        s_lastReturnNs = monotonicNs();
        return result;
    }

    void* m_context = nullptr;
    void (*m_setPoll)(void*, PollFunc) = nullptr;
    static inline PollFunc s_poll = nullptr;
    static inline int s_schedstat = -1;
    static inline qint64 s_lastReturnNs = 0;
    static inline qint64 s_delayAtReturnNs = 0;
    static inline qint64 s_longestNs = 0;
    static inline long s_blockedAtReturn = 0;
    static inline qint64 s_cpuAtReturnNs = 0;
    static inline qint64 s_longestOwnNs = 0;
};

/// Runs the GUI thread's event loop until `done`, with a 1 ms timer: the
/// longest wait between two of its firings beyond the 1 ms (how long the GUI
/// thread could not turn; on a loaded machine mostly the scheduler's, and
/// the loop's own oversleeping in poll(), 2-5 ms on an idle machine), the
/// longest turn of the loop (`GlibTurnWatch`: what the goal on main-thread
/// stalls is read from), and the most CPU time the thread used between two
/// firings (the work on the GUI thread itself, without its waits for the
/// X server).
template <typename Done>
GuiLoopTurns watchGuiLoop(Done done) {
    QEventLoop loop;
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    timer.setInterval(1);
    QElapsedTimer sinceLast;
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
    GlibTurnWatch watch;
    sinceLast.start();
    timer.start();
    loop.exec();
    turns.longestTurnNs = watch.longestNs();
    turns.longestOwnTurnNs = watch.longestOwnNs();
    return turns;
}

} // namespace Orv::Bench
