// SPDX-License-Identifier: GPL-3.0-or-later
// The whole `orv` program on the X display in DISPLAY (Xvfb with openbox),
// started again and again with an empty home:
//   start_to_hotkey_bound: from the start of the process to its line
//     "orv: listening for hot keys" (written once the keys are grabbed); the
//     floor_ counters: the same for a program that only makes a
//     QGuiApplication and says "ready", started in turn with `orv`;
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
#include "X11TestClient.h"

#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <csignal>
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

// The process of `program`, started in an empty home that keeps its files out
// of the user's folders, off the machine's buses (as the x11 tests run it).
class StartedProgram {
public:
    explicit StartedProgram(const QString& program) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), m_home.path());
        for (const char* name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"})
            environment.remove(QString::fromLatin1(name));
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("disabled:"));
        environment.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), QStringLiteral("disabled:"));
        m_process.setProcessEnvironment(environment);
        m_process.setStandardOutputFile(QProcess::nullDevice());
        m_started = Clock::now();
        m_process.start(program, {});
    }
    ~StartedProgram() {
        if (m_process.state() == QProcess::NotRunning)
            return;
        ::kill(pid_t(m_process.processId()), SIGTERM);
        if (!m_process.waitForFinished(30000)) {
            m_process.kill();
            m_process.waitForFinished();
        }
    }
    StartedProgram(const StartedProgram&) = delete;
    StartedProgram& operator=(const StartedProgram&) = delete;

    /// Milliseconds from the start to `line` on standard error; none after 30 s.
    std::optional<double> waitForLine(QByteArrayView line) {
        const auto deadline = m_started + std::chrono::seconds(30);
        while (!m_errors.contains(line)) {
            if (Clock::now() > deadline)
                return std::nullopt;
            m_process.waitForReadyRead(10);
            m_errors += m_process.readAllStandardError();
        }
        return millisecondsSince(m_started);
    }

    qint64 pid() const { return m_process.processId(); }

private:
    QTemporaryDir m_home;
    QProcess m_process;
    QByteArray m_errors;
    Clock::time_point m_started;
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

// `orv` and the floor take turns, so a change in the machine's load falls on
// both alike.
void BM_StartToHotkeyBound(benchmark::State& state) {
    std::vector<double> orvSamples;
    std::vector<double> floorSamples;
    const auto timeToLine = [](const QString& program, QByteArrayView line) {
        // Ended before the next starts: neither runs beside the other.
        StartedProgram started{program};
        return started.waitForLine(line);
    };
    for (auto _ : state) {
        const std::optional<double> orvElapsed = timeToLine(orvProgram(), orvReadyLine);
        const std::optional<double> floorElapsed =
            timeToLine(QStringLiteral(ORV_BARE_QT_HOST), "ready\n");
        if (!orvElapsed || !floorElapsed) {
            state.SkipWithError("no ready line within 30 s");
            return;
        }
        state.SetIterationTime(*orvElapsed / 1000);
        orvSamples.push_back(*orvElapsed);
        floorSamples.push_back(*floorElapsed);
    }
    state.counters["median_ms"] = percentile(orvSamples, 0.5);
    state.counters["p95_ms"] = percentile(orvSamples, 0.95);
    state.counters["floor_median_ms"] = percentile(floorSamples, 0.5);
    state.counters["floor_p95_ms"] = percentile(floorSamples, 0.95);
    state.counters["median_ratio"] = percentile(orvSamples, 0.5) / percentile(floorSamples, 0.5);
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
        const auto deadline = pressed + std::chrono::seconds(30);
        while (focusedWindowPid(connection) != quint32(orv.pid())) {
            if (Clock::now() > deadline)
                break;
        }
        if (Clock::now() > deadline) {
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
