// SPDX-License-Identifier: GPL-3.0-or-later
// The whole `orv` program on the X display in DISPLAY (Xvfb with openbox),
// started again and again with an empty home whose settings say the
// onboarding is done (a day's start, not the first):
//   start_to_hotkey_bound: from the start of the process to its line
//     "orv: listening for hot keys" (written once the keys are grabbed), and
//     the processor time it took to get there (cpu_ms, every thread); the
//     floor_ counters: the same for a program that only makes a
//     QGuiApplication and says "ready", started in turn with `orv`;
//   start_to_settled: from the start of the process to the last moment its
//     threads used the processor before a quiet half second (the launch's
//     work after the ready line included: the panel, the features, their
//     reads), and the processor time used by then; beside the same floor;
//   idle/after_start, idle/after_use: `orv` and the floor side by side, left
//     alone for 10 s once `orv`'s launch has settled (and, after_use, once
//     its panel was shown, typed into and hidden): how often each GUI thread woke
//     (gui_wakeups: its voluntary and involuntary context switches, a count
//     the machine's load does not change), the wake-ups of every thread, and
//     the processor ticks and time each used;
//   first_press_to_focused_panel/at_ready: the hot key pressed the moment
//     `orv` says it holds it, to the panel holding the keyboard;
//   first_press_to_focused_panel/settled: the same, pressed once `orv` has
//     had 2 s to finish its launch.
// The counters give the median and the 95th percentile in milliseconds.
// The scene graph is the program's default unless QT_QUICK_BACKEND is set.
// ORV_BENCH_PROGRAM names another `orv` to measure in place of the one built
// beside this benchmark (an older build, to compare).
#include "Platform/linux/X11KeyboardLayout.h"
#include "Platform/linux/XcbReply.h"
#include "ScratchHomeProcess.h"
#include "X11TestClient.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QThread>

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <csignal>
#include <functional>
#include <optional>
#include <vector>
#include <xcb/xcb.h>

using namespace Orv;
using Clock = std::chrono::steady_clock;

namespace {

constexpr KeyCombo launcherCombo{49, 0x120000};
constexpr int starts = 20;
constexpr QByteArrayView orvReadyLine = "orv: listening for hot keys\n";

double percentile(std::vector<double> samples, double fraction) {
    std::sort(samples.begin(), samples.end());
    const auto index = std::size_t(fraction * double(samples.size() - 1) + 0.5);
    return samples[std::min(index, samples.size() - 1)];
}

QString orvProgram() {
    const QString other = qEnvironmentVariable("ORV_BENCH_PROGRAM");
    return other.isEmpty() ? QStringLiteral(ORV_EXECUTABLE) : other;
}

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// What a process used so far, read from /proc: its processor time (every
// thread's, and in clock ticks as `top` counts it) and how often its threads
// went to sleep and woke again.
struct ProcessUse {
    double cpuMs = 0;
    qint64 cpuTicks = 0;
    qint64 guiWakeups = 0;
    qint64 allWakeups = 0;

    static ProcessUse of(qint64 pid) {
        ProcessUse use;
        const QString process = QStringLiteral("/proc/%1").arg(pid);
        // utime and stime, the 14th and 15th fields, after the parenthesised name.
        const QByteArray stat = readProcFile(process + QStringLiteral("/stat"));
        const QList<QByteArray> fields = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 12)
            use.cpuTicks = fields[11].toLongLong() + fields[12].toLongLong();
        const QString tasks = process + QStringLiteral("/task");
        for (const QString& task : QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            const QString folder = tasks + u'/' + task;
            use.cpuMs += double(readProcFile(folder + QStringLiteral("/schedstat"))
                                    .split(' ')
                                    .value(0)
                                    .toLongLong()) /
                         1e6;
            const qint64 wakeups = contextSwitches(folder);
            use.allWakeups += wakeups;
            if (task.toLongLong() == pid)
                use.guiWakeups = wakeups;
        }
        return use;
    }

    friend ProcessUse operator-(const ProcessUse& later, const ProcessUse& earlier) {
        return {later.cpuMs - earlier.cpuMs, later.cpuTicks - earlier.cpuTicks,
                later.guiWakeups - earlier.guiWakeups, later.allWakeups - earlier.allWakeups};
    }
    friend ProcessUse operator+(const ProcessUse& a, const ProcessUse& b) {
        return {a.cpuMs + b.cpuMs, a.cpuTicks + b.cpuTicks, a.guiWakeups + b.guiWakeups,
                a.allWakeups + b.allWakeups};
    }

private:
    static QByteArray readProcFile(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // Each sleep of a thread ends in a wake-up: the voluntary switches count
    // its waits, the involuntary ones the times it was put aside running.
    static qint64 contextSwitches(const QString& taskFolder) {
        qint64 switches = 0;
        for (const QByteArray& line :
             readProcFile(taskFolder + QStringLiteral("/status")).split('\n')) {
            if (line.startsWith("voluntary_ctxt_switches:") ||
                line.startsWith("nonvoluntary_ctxt_switches:"))
                switches += line.mid(line.indexOf(':') + 1).trimmed().toLongLong();
        }
        return switches;
    }
};

// The process of `program`, started in an empty home with settings that say
// the onboarding is done, and when it started.
class StartedProgram {
public:
    explicit StartedProgram(const QString& program, const QStringList& arguments = {})
        : m_program(program, arguments, R"({"onboardingCompleted": true})") {
        // waitForReadyRead() wakes only for the read channel: left on standard
        // output (sent to the null device), each wait for the line ran its
        // whole timeout, and the program's time was read up to 10 ms after
        // its line, with the work it does next counted in.
        m_program.process().setReadChannel(QProcess::StandardError);
    }

    /// Milliseconds from the start to the last use of the processor before
    /// `quiet` passed without any, and the processor time used by then; none
    /// when it never rests within 30 s.
    std::optional<std::pair<double, double>> waitForRest(std::chrono::milliseconds quiet) {
        const auto deadline = m_started + std::chrono::seconds(30);
        double cpuMs = use().cpuMs;
        auto lastUse = Clock::now();
        while (Clock::now() - lastUse < quiet) {
            if (Clock::now() > deadline)
                return std::nullopt;
            QThread::msleep(5);
            const double now = use().cpuMs;
            if (now != cpuMs) {
                cpuMs = now;
                lastUse = Clock::now();
            }
        }
        return std::pair{std::chrono::duration<double, std::milli>(lastUse - m_started).count(),
                         cpuMs};
    }

    /// Milliseconds from the start to `line` on standard error; none after 30 s.
    std::optional<double> waitForLine(QByteArrayView line) {
        const auto deadline = m_started + std::chrono::seconds(30);
        while (!m_errors.contains(line)) {
            if (Clock::now() > deadline)
                return std::nullopt;
            m_program.process().waitForReadyRead(10);
            m_errors += m_program.process().readAllStandardError();
        }
        return millisecondsSince(m_started);
    }

    qint64 pid() const { return m_program.process().processId(); }
    ProcessUse use() const { return ProcessUse::of(pid()); }

private:
    // Before the program, which starts as it is made.
    Clock::time_point m_started = Clock::now();
    Orv::Bench::ScratchHomeProcess m_program;
    QByteArray m_errors;
};

// The process id that the window with the keyboard, or the nearest of its
// ancestors that says, names in _NET_WM_PID; 0 when none.
quint32 focusedWindowPid(xcb_connection_t* connection) {
    static const xcb_atom_t pidAtom = [connection] {
        const auto atom = xcbReplyOrNone(
            connection, xcb_intern_atom(connection, 0, 11, "_NET_WM_PID"), &xcb_intern_atom_reply);
        return atom ? atom->atom : xcb_atom_t(XCB_NONE);
    }();
    const auto focus =
        xcbReplyOrNone(connection, xcb_get_input_focus(connection), &xcb_get_input_focus_reply);
    xcb_window_t window = focus ? focus->focus : xcb_window_t(XCB_NONE);
    while (window != XCB_NONE && window != XCB_INPUT_FOCUS_POINTER_ROOT) {
        const auto property = xcbReplyOrNone(
            connection, xcb_get_property(connection, 0, window, pidAtom, XCB_ATOM_CARDINAL, 0, 1),
            &xcb_get_property_reply);
        if (property && xcb_get_property_value_length(property.get()) == 4)
            return *static_cast<const quint32*>(xcb_get_property_value(property.get()));
        const auto tree =
            xcbReplyOrNone(connection, xcb_query_tree(connection, window), &xcb_query_tree_reply);
        if (!tree || tree->parent == tree->root)
            return 0;
        window = tree->parent;
    }
    return 0;
}

void reportPercentiles(benchmark::State& state, const std::vector<double>& samples) {
    if (samples.empty())
        return;
    state.counters["median_ms"] = percentile(samples, 0.5);
    state.counters["p95_ms"] = percentile(samples, 0.95);
}

// The wall time and the processor time of one start of `program`, to what the
// measure waits for; none when it never came.
using StartMeasure = std::function<std::optional<std::pair<double, double>>(
    StartedProgram& started, QByteArrayView readyLine)>;

// `orv` and the floor take turns, so a change in the machine's load falls on
// both alike; each ends before the next starts.
void measureBesideFloor(benchmark::State& state, const StartMeasure& measure) {
    std::vector<double> orvSamples;
    std::vector<double> floorSamples;
    std::vector<double> orvCpu;
    std::vector<double> floorCpu;
    const auto once = [&measure](const QString& program, const QStringList& arguments,
                                 QByteArrayView line) {
        StartedProgram started{program, arguments};
        return measure(started, line);
    };
    for (auto _ : state) {
        // The floor stays in its loop until measured, as `orv` does.
        const auto orvElapsed = once(orvProgram(), {}, orvReadyLine);
        const auto floorElapsed =
            once(QStringLiteral(ORV_BARE_QT_HOST), {QStringLiteral("--stay")}, "ready\n");
        if (!orvElapsed || !floorElapsed) {
            state.SkipWithError("not measured within 30 s");
            return;
        }
        state.SetIterationTime(orvElapsed->first / 1000);
        orvSamples.push_back(orvElapsed->first);
        floorSamples.push_back(floorElapsed->first);
        orvCpu.push_back(orvElapsed->second);
        floorCpu.push_back(floorElapsed->second);
    }
    state.counters["median_ms"] = percentile(orvSamples, 0.5);
    state.counters["p95_ms"] = percentile(orvSamples, 0.95);
    state.counters["floor_median_ms"] = percentile(floorSamples, 0.5);
    state.counters["floor_p95_ms"] = percentile(floorSamples, 0.95);
    state.counters["median_ratio"] = percentile(orvSamples, 0.5) / percentile(floorSamples, 0.5);
    state.counters["cpu_ms"] = percentile(orvCpu, 0.5);
    state.counters["floor_cpu_ms"] = percentile(floorCpu, 0.5);
    state.counters["cpu_ratio"] = percentile(orvCpu, 0.5) / percentile(floorCpu, 0.5);
}

void BM_StartToHotkeyBound(benchmark::State& state) {
    measureBesideFloor(state,
                       [](StartedProgram& started,
                          QByteArrayView line) -> std::optional<std::pair<double, double>> {
                           const std::optional<double> elapsed = started.waitForLine(line);
                           if (!elapsed)
                               return std::nullopt;
                           return std::pair{*elapsed, started.use().cpuMs};
                       });
}

void BM_StartToSettled(benchmark::State& state) {
    measureBesideFloor(state,
                       [](StartedProgram& started,
                          QByteArrayView line) -> std::optional<std::pair<double, double>> {
                           if (!started.waitForLine(line))
                               return std::nullopt;
                           return started.waitForRest(std::chrono::milliseconds(500));
                       });
}

// Whether the window with the keyboard is `pid`'s within 30 s.
bool waitForFocusOn(xcb_connection_t* connection, qint64 pid) {
    const auto deadline = Clock::now() + std::chrono::seconds(30);
    while (focusedWindowPid(connection) != quint32(pid)) {
        if (Clock::now() > deadline)
            return false;
    }
    return true;
}

// Both programs run side by side; `orv` first has time to finish its launch
// (the features' loaders, the panel made ahead), then both are left alone.
// `afterUse`: before that, the panel is shown with the hot key, a letter
// typed into it and the panel hidden with Escape, so the figure says
// whether what the use started stops with it.
void BM_Idle(benchmark::State& state, bool afterUse) {
    constexpr auto settle = std::chrono::seconds(5);
    constexpr auto window = std::chrono::seconds(10);
    X11KeyboardLayout layout;
    Testing::X11TestClient user(layout);
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    ProcessUse orvTotal;
    ProcessUse floorTotal;
    for (auto _ : state) {
        StartedProgram orv{orvProgram()};
        StartedProgram floor{QStringLiteral(ORV_BARE_QT_HOST), {QStringLiteral("--stay")}};
        if (!orv.waitForLine(orvReadyLine) || !floor.waitForLine("ready\n")) {
            state.SkipWithError("no ready line within 30 s");
            break;
        }
        QThread::sleep(settle.count());
        if (afterUse) {
            user.press(launcherCombo);
            if (!waitForFocusOn(connection, orv.pid())) {
                state.SkipWithError("the panel never held the keyboard");
                break;
            }
            user.type("AC01");
            QThread::sleep(1);
            user.type("ESC");
            QThread::sleep(settle.count());
        }
        const ProcessUse orvBefore = orv.use();
        const ProcessUse floorBefore = floor.use();
        QThread::sleep(window.count());
        orvTotal = orvTotal + (orv.use() - orvBefore);
        floorTotal = floorTotal + (floor.use() - floorBefore);
        state.SetIterationTime(double(window.count()));
    }
    xcb_disconnect(connection);
    // Per 10 s window, averaged over the iterations.
    const auto perWindow = [&](double total) { return total / double(state.iterations()); };
    state.counters["gui_wakeups"] = perWindow(double(orvTotal.guiWakeups));
    state.counters["all_wakeups"] = perWindow(double(orvTotal.allWakeups));
    state.counters["cpu_ticks"] = perWindow(double(orvTotal.cpuTicks));
    state.counters["cpu_ms"] = perWindow(orvTotal.cpuMs);
    state.counters["floor_gui_wakeups"] = perWindow(double(floorTotal.guiWakeups));
    state.counters["floor_all_wakeups"] = perWindow(double(floorTotal.allWakeups));
    state.counters["floor_cpu_ticks"] = perWindow(double(floorTotal.cpuTicks));
    state.counters["floor_cpu_ms"] = perWindow(floorTotal.cpuMs);
}

void BM_FirstPressToFocusedPanel(benchmark::State& state, bool settle) {
    X11KeyboardLayout layout;
    Testing::X11TestClient user(layout);
    user.openWindow(QRect(0, 0, 1280, 800));
    user.click(QPoint(20, 20));
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    std::vector<double> samples;
    for (auto _ : state) {
        StartedProgram orv{orvProgram()};
        if (!orv.waitForLine(orvReadyLine)) {
            state.SkipWithError("no ready line within 30 s");
            break;
        }
        if (settle)
            QThread::msleep(2000);
        const auto pressed = Clock::now();
        user.press(launcherCombo);
        if (!waitForFocusOn(connection, orv.pid())) {
            state.SkipWithError("the panel never held the keyboard");
            break;
        }
        const double elapsed = millisecondsSince(pressed);
        state.SetIterationTime(elapsed / 1000);
        samples.push_back(elapsed);
        user.click(QPoint(20, 20));
    }
    xcb_disconnect(connection);
    reportPercentiles(state, samples);
}

} // namespace

BENCHMARK(BM_StartToHotkeyBound)
    ->UseManualTime()
    ->Iterations(starts)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartToSettled)
    ->UseManualTime()
    ->Iterations(starts / 2)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Idle, after_start, false)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_Idle, after_use, true)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_FirstPressToFocusedPanel, at_ready, false)
    ->UseManualTime()
    ->Iterations(starts)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FirstPressToFocusedPanel, settled, true)
    ->UseManualTime()
    ->Iterations(starts / 2)
    ->Unit(benchmark::kMillisecond);

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        std::fprintf(stderr, "bench_Startup needs an X display (Xvfb with openbox)\n");
        return 1;
    }
    qputenv("QT_QPA_PLATFORM", "xcb");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
