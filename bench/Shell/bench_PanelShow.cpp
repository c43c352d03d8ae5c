// SPDX-License-Identifier: GPL-3.0-or-later
// Hot key → launcher panel mapped and holding the keyboard, on the X display
// in DISPLAY (Xvfb with openbox): an XTest press of Ctrl+Shift+Space, then
// the time until the panel's window has the input focus. 200 presses; the
// counters give the median and the 95th percentile in milliseconds. The same
// figures for a process that maps a plain QWindow are the floor.
//
// BM_HotkeyToFirstFrame times a press to the first frame the host draws
// after showing the panel composed as orv composes it: the launcher fresh
// (Ctrl+Shift+Space) beside the mode of the agent "orv-claude" whose latest
// conversation holds 200 events (Alt+Shift+Space), both in one run, in a
// private home. `first_show_ms` is the host's first show, which builds the
// panel's views and is kept out of the other figures.
#include "Platform/linux/X11KeyboardLayout.h"
#include "X11TestClient.h"

#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <vector>

using namespace Orv;

namespace {

constexpr KeyCombo launcherCombo{49, 0x120000};
constexpr KeyCombo claudeCombo{49, 0x0A0000};
constexpr int presses = 200;

double percentile(std::vector<double> samples, double fraction) {
    std::sort(samples.begin(), samples.end());
    const auto index = std::size_t(fraction * double(samples.size() - 1) + 0.5);
    return samples[std::min(index, samples.size() - 1)];
}

// Polls the input focus until `window` has it (`onHost`) or has it no more;
// false when that has not happened within 5 s.
bool waitForHostFocus(Testing::X11TestClient& user, xcb_window_t window, bool onHost) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while ((user.inputFocus() == window) != onHost) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
    }
    return true;
}

void BM_HotkeyToFocusedWindow(benchmark::State& state, const char* mode) {
    X11KeyboardLayout layout;
    Testing::X11TestClient user(layout);
    user.openWindow(QRect(0, 0, 1280, 800));
    user.click(QPoint(20, 20));

    // The host's settings and usage files stay out of the user's folders.
    QTemporaryDir data;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_DATA_HOME"), data.path());
    QProcess host;
    host.setProcessEnvironment(environment);
    host.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    host.start(QStringLiteral(ORV_PANEL_SHOW_HOST), {QString::fromLatin1(mode)});
    if (!host.waitForReadyRead(10000)) {
        state.SkipWithError("the host did not start");
        return;
    }
    const QByteArray ready = host.readLine().trimmed();
    const auto window = xcb_window_t(ready.mid(6).toULongLong());

    const auto waitForFocus = [&](bool onHost) { return waitForHostFocus(user, window, onHost); };
    // The first show builds what later shows reuse: keep it out of the figures.
    user.press(launcherCombo);
    const bool shown = waitForFocus(true);
    user.press(launcherCombo);
    if (!shown || !waitForFocus(false)) {
        state.SkipWithError("the window never held the keyboard");
        host.kill();
        host.waitForFinished();
        return;
    }

    std::vector<double> samples;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        user.press(launcherCombo);
        if (!waitForFocus(true)) {
            state.SkipWithError("the window did not take the keyboard");
            break;
        }
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(elapsed.count());
        samples.push_back(elapsed.count() * 1000);
        user.press(launcherCombo);
        if (!waitForFocus(false)) {
            state.SkipWithError("the window did not give the keyboard back");
            break;
        }
    }
    if (samples.empty()) {
        host.kill();
        host.waitForFinished();
        return;
    }
    state.counters["median_ms"] = percentile(samples, 0.5);
    state.counters["p95_ms"] = percentile(samples, 0.95);
    host.kill();
    host.waitForFinished();
}

void BM_HotkeyToFirstFrame(benchmark::State& state, const char* mode, KeyCombo combo) {
    X11KeyboardLayout layout;
    Testing::X11TestClient user(layout);
    user.openWindow(QRect(0, 0, 1280, 800));
    user.click(QPoint(20, 20));

    QTemporaryDir home;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    QProcess host;
    host.setProcessEnvironment(environment);
    host.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    host.start(QStringLiteral(ORV_PANEL_SHOW_HOST), {QString::fromLatin1(mode)});
    if (!host.waitForReadyRead(30000)) {
        state.SkipWithError("the host did not start");
        return;
    }
    const auto window = xcb_window_t(host.readLine().trimmed().mid(6).toULongLong());
    const auto waitForFrame = [&] {
        while (!host.canReadLine()) {
            // Long: the first show compiles the views on a shared machine.
            if (!host.waitForReadyRead(30000))
                return false;
        }
        return host.readLine().trimmed() == "frame";
    };
    const auto waitForFocus = [&](bool onHost) { return waitForHostFocus(user, window, onHost); };
    const auto stop = [&](const char* error) {
        if (error)
            state.SkipWithError(error);
        host.kill();
        host.waitForFinished();
    };
    // The first show builds what later shows reuse: timed on its own.
    const auto firstStart = std::chrono::steady_clock::now();
    user.press(combo);
    if (!waitForFrame())
        return stop("the panel never drew a frame");
    const std::chrono::duration<double, std::milli> firstShow =
        std::chrono::steady_clock::now() - firstStart;
    user.press(combo);
    if (!waitForFocus(false))
        return stop("the panel did not hide");

    std::vector<double> samples;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        user.press(combo);
        if (!waitForFrame())
            return stop("no frame after the press");
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(elapsed.count());
        samples.push_back(elapsed.count() * 1000);
        // The press that hides it must reach the panel, not the window under it.
        if (!waitForFocus(true))
            return stop("the panel did not take the keyboard");
        user.press(combo);
        if (!waitForFocus(false))
            return stop("the panel did not hide");
    }
    state.counters["median_ms"] = percentile(samples, 0.5);
    state.counters["p95_ms"] = percentile(samples, 0.95);
    state.counters["first_show_ms"] = firstShow.count();
    stop(nullptr);
}

} // namespace

BENCHMARK_CAPTURE(BM_HotkeyToFocusedWindow, panel, "panel")
    ->UseManualTime()
    ->Iterations(presses)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_HotkeyToFocusedWindow, plain_qwindow_floor, "plain")
    ->UseManualTime()
    ->Iterations(presses)
    ->Unit(benchmark::kMillisecond);

BENCHMARK_CAPTURE(BM_HotkeyToFirstFrame, launcher, "launcher", launcherCombo)
    ->UseManualTime()
    ->Iterations(100)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_HotkeyToFirstFrame, claude_mode_200_events, "claude", claudeCombo)
    ->UseManualTime()
    ->Iterations(100)
    ->Unit(benchmark::kMillisecond);

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        std::fprintf(stderr, "bench_PanelShow needs an X display (Xvfb with openbox)\n");
        return 1;
    }
    qputenv("QT_QPA_PLATFORM", "xcb");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
