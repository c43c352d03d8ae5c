// SPDX-License-Identifier: GPL-3.0-or-later
// The snapshot focus mode shows without a compositing manager, on the X
// display the benchmark runs on (Xvfb 1920 × 1080 with openbox): a grab of
// the whole screen beside the grab and the picture a snapshot's worker makes
// of it at radius 45 (the default strength: halved, blurred, scaled back up
// with the looks painted over it, in bands on the thread pool; its upload to
// the server not counted), timed by the clock as most of the work runs on
// other threads; the main thread's part of one
// refresh of a shown overlay; entering the mode, first or again (screen grabbed
// and blurred, overlay shown and painted) with the longest the GUI thread
// worked between two waits, less its waits for a CPU ("gui_turn_max_us":
// what the goal of no main-thread stall over 4 ms is read from; beside it
// "gui_turn_own_max_us", where a turn that never blocked counts as the CPU
// time the thread got, without the time a virtual machine's host or
// interrupts took its CPU away mid-turn), the
// longest a 1 ms timer was kept from firing ("gui_stall_max_us", which also
// counts the loop oversleeping in poll() and the scheduler's queueing),
// the most CPU time it used between two timer firings ("gui_cpu_max_us"),
// and the most CPU time one event the GUI thread
// delivered took ("gui_event_max_us": the work of one handler, without the
// event loop's own turning), beside the same counters with nothing running
// as the floor; leaving it 50 ms after it showed (the overlay and its
// pictures go), with the same counters; a Blur slider drag, 50 strengths 2 ms apart, until
// the overlay shows the last one ("lastShownAfterMs"), with at most one blur
// running at a time; and the hole following the target's window as it is
// moved (per step, from the move's request until the hole is in place:
// "p50Ms", "p95Ms", "maxMs"); beside them the blur alone and the looks
// painted over a picture.

#include "Core/Async/SystemClock.h"
#include "GuiLoopTurns.h"
#include "Platform/fake/FakeAppWindows.h"
#include "Platform/fake/FakeColorSchemePreference.h"
#include "Platform/fake/FakeProcessReader.h"
#include "Platform/fake/FakeRunningApps.h"
#include "Platform/fake/FakeScreens.h"
#include "Platform/fake/FakeWindowSystem.h"
#include "Platform/linux/ProcProcessReader.h"
#include "Platform/linux/X11BackgroundPixmaps.h"
#include "Platform/linux/X11RunningApps.h"
#include "Platform/linux/X11ScreenGrab.h"
#include "Platform/linux/X11Screens.h"
#include "Platform/linux/X11UnmanagedMoves.h"
#include "Shell/Panel/PanelGeometry.h"
#include "Windows/Focus/FocusBlurWindow.h"
#include "Windows/Focus/FocusLooks.h"
#include "Windows/Focus/FocusOverlays.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPainter>
#include <QRasterWindow>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

using namespace Orv;
using Orv::Bench::GuiLoopTurns;
using Orv::Bench::watchGuiLoop;

namespace {

QRect wholeScreen() {
    return QGuiApplication::primaryScreen()->geometry();
}

void BM_GrabFloor(benchmark::State& state) {
    X11ScreenGrab grab;
    for (auto _ : state) {
        const QImage picture = grab.grab(wholeScreen());
        if (picture.isNull()) {
            state.SkipWithError("the display refused the grab");
            return;
        }
    }
}

void BM_GrabAndBlur45(benchmark::State& state) {
    X11ScreenGrab grab;
    const FocusLooks looks = FocusLooks::from(FocusSettings(), false);
    for (auto _ : state) {
        const SnapshotPictures made = snapshotPictures(grab.grab(wholeScreen()), 45, looks);
        if (made.picture.isNull()) {
            state.SkipWithError("the display refused the grab");
            return;
        }
        benchmark::DoNotOptimize(made.picture.constBits());
    }
}

// The blur alone of a 1920 × 1080 picture, at half scale (radius 20) and at
// a quarter (45).
void BM_BlurAlone(benchmark::State& state) {
    QImage picture(1920, 1080, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < picture.width(); ++x)
            row[x] = qRgb(x % 256, y % 256, (x * y) % 256);
    }
    for (auto _ : state) {
        const QImage blurred = blurredImage(picture, qreal(state.range(0)));
        benchmark::DoNotOptimize(blurred.constBits());
    }
}

// The looks painted over a blurred 1920 × 1080 picture, as each new
// picture of an overlay is made.
void BM_ComposeAlone(benchmark::State& state) {
    QImage blurred(1920, 1080, QImage::Format_RGB32);
    blurred.fill(QColor(0x80, 0x90, 0xA0));
    FocusSettings settings;
    const FocusLooks looks = FocusLooks::from(settings, false);
    QImage picture;
    for (auto _ : state) {
        composeFocusPicture(picture, blurred, looks);
        benchmark::DoNotOptimize(picture.constBits());
    }
}

// The benchmark's application: times the CPU each event delivered on the
// GUI thread takes, outermost deliveries only.
class TimingApplication final : public QGuiApplication {
public:
    using QGuiApplication::QGuiApplication;
    bool notify(QObject* receiver, QEvent* event) override {
        if (m_delivering || QThread::currentThread() != thread())
            return QGuiApplication::notify(receiver, event);
        m_delivering = true;
        const qint64 start = Orv::Bench::threadCpuNs();
        const bool handled = QGuiApplication::notify(receiver, event);
        m_longestNs = std::max(m_longestNs, Orv::Bench::threadCpuNs() - start);
        m_delivering = false;
        return handled;
    }
    // The longest event since the last call.
    qint64 takeLongestNs() { return std::exchange(m_longestNs, 0); }

private:
    bool m_delivering = false;
    qint64 m_longestNs = 0;
};

// The GUI thread's turns while `done` is false, with the CPU time of its
// longest event added to `longestEventNs`'s maximum.
template <typename Done>
GuiLoopTurns watchGuiLoopAndEvents(Done done, qint64& longestEventNs) {
    auto* app = static_cast<TimingApplication*>(QCoreApplication::instance());
    app->takeLongestNs();
    const GuiLoopTurns turns = watchGuiLoop(done);
    longestEventNs = std::max(longestEventNs, app->takeLongestNs());
    return turns;
}

void reportLongestEvent(benchmark::State& state, qint64 longestEventNs) {
    state.counters["gui_event_max_us"] = double(longestEventNs) / 1000.0;
}

// The overlays over fakes and the real clock, on one screen the size of the display.
struct Desktop {
    Desktop() {
        const QRect whole = wholeScreen();
        screen = ScreenDescription{std::nullopt, QRectF(0, 0, whole.width(), whole.height()),
                                   QRectF(0, 0, whole.width(), whole.height())};
        screens.setOriginInQt(QPointF(0, whole.height()));
        screens.setScreens({screen});
        settings.enabled = true;
        settings.targetProcessIdentifier = 4242;
    }
    // Runs the event loop until `done` or 10 s.
    static bool waitFor(const std::function<bool()>& done) { return QTest::qWaitFor(done, 10000); }
    // Shows the overlay and waits for its first snapshot.
    bool showSnapshot() {
        overlays.apply({screen}, settings);
        return waitFor([this] { return overlays.shownBlurRadius(key()) > 0; });
    }
    QString key() const { return PanelGeometry::screenKey(screen); }

    ScreenDescription screen;
    FocusSettings settings;
    SystemClock clock;
    FakeScreens screens;
    FakeWindowSystem windowSystem;
    X11ScreenGrab screenGrab;
    X11BackgroundPixmaps backgroundPixmaps;
    FakeProcessReader processes;
    FakeRunningApps runningApps{processes, 1000};
    FakeAppWindows appWindows{processes, 1000};
    FakeColorSchemePreference colorScheme;
    FocusOverlays overlays{FocusOverlays::Services{screens, windowSystem, screenGrab,
                                                   backgroundPixmaps, appWindows, runningApps,
                                                   colorScheme, clock, 1}};
};

void BM_RefreshOfAShownOverlay(benchmark::State& state) {
    Desktop desktop;
    if (!desktop.showSnapshot()) {
        state.SkipWithError("no snapshot");
        return;
    }
    const QString key = desktop.key();
    for (auto _ : state)
        desktop.overlays.apply({desktop.screen}, desktop.settings);
}

// Entering the mode: grabbed, blurred, shown and painted; the GUI thread's
// turns meanwhile (counted on until 100 ms after it shows). With argument 1
// the mode was used before, so its next overlay is the one left, parked;
// with 0 each entry is a session's first, on fresh overlays whose windows
// were made ahead and parked in turns of their own while orv started.
void BM_SnapshotOnEntry(benchmark::State& state) {
    const bool usedBefore = state.range(0) == 1;
    auto desktop = std::make_unique<Desktop>();
    if (usedBefore && !desktop->showSnapshot())
        state.SkipWithError("the overlay never showed its snapshot");
    GuiLoopTurns turns;
    qint64 longestEvent = 0;
    for (auto _ : state) {
        if (usedBefore)
            desktop->overlays.tearDown();
        else
            desktop = std::make_unique<Desktop>();
        // The mode is entered a while after it was left (or orv started):
        // what was left to later turns is done by then.
        QTest::qWait(50);
        const QString key = desktop->key();
        QTimer::singleShot(
            0, [&desktop] { desktop->overlays.apply({desktop->screen}, desktop->settings); });
        QElapsedTimer sinceShown;
        turns.add(watchGuiLoopAndEvents(
            [&] {
                if (desktop->overlays.shownBlurRadius(key) == 0)
                    return false;
                if (!sinceShown.isValid())
                    sinceShown.start();
                return sinceShown.hasExpired(100);
            },
            longestEvent));
    }
    turns.report(state);
    reportLongestEvent(state, longestEvent);
}

// The GUI thread's turns with nothing beside them, 500 ms at a time: the
// floor of the turn counters on this machine at its present load.
void BM_IdleTurns(benchmark::State& state) {
    GuiLoopTurns turns;
    qint64 longestEvent = 0;
    for (auto _ : state) {
        QElapsedTimer elapsed;
        elapsed.start();
        turns.add(
            watchGuiLoopAndEvents([&elapsed] { return elapsed.hasExpired(500); }, longestEvent));
    }
    turns.report(state);
    reportLongestEvent(state, longestEvent);
}

// Leaving the mode: the overlay and its pictures go; the GUI thread's turns
// meanwhile (counted on until 100 ms after it went).
void BM_LeaveFocus(benchmark::State& state) {
    Desktop desktop;
    GuiLoopTurns turns;
    qint64 longestEvent = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const bool shown = desktop.showSnapshot();
        // Left a while after it showed, as it is: the server has painted the
        // picture by then.
        QTest::qWait(50);
        state.ResumeTiming();
        if (!shown) {
            state.SkipWithError("no snapshot");
            return;
        }
        QTimer::singleShot(0, [&desktop] { desktop.overlays.tearDown(); });
        QElapsedTimer sinceGone;
        turns.add(watchGuiLoopAndEvents(
            [&] {
                if (desktop.overlays.overlayCount() != 0)
                    return false;
                if (!sinceGone.isValid())
                    sinceGone.start();
                return sinceGone.hasExpired(100);
            },
            longestEvent));
    }
    turns.report(state);
    reportLongestEvent(state, longestEvent);
}

void BM_BlurDrag(benchmark::State& state) {
    Desktop desktop;
    if (!desktop.showSnapshot()) {
        state.SkipWithError("no snapshot");
        return;
    }
    const QString key = desktop.key();
    const qreal ratio = QGuiApplication::primaryScreen()->devicePixelRatio();
    std::vector<double> latencies;
    GuiLoopTurns turns;
    qint64 longestEvent = 0;
    for (auto _ : state) {
        // 50 steps of a drag, 2 ms apart as slider moves come.
        const double start = desktop.settings.blurOpacity > 0.5 ? 0.9 : 0.1;
        const double step = start > 0.5 ? -0.01 : 0.01;
        int applied = 0;
        QElapsedTimer sinceLast;
        QTimer slider;
        slider.setTimerType(Qt::PreciseTimer);
        QObject::connect(&slider, &QTimer::timeout, [&] {
            desktop.settings.blurOpacity = start + step * applied;
            desktop.overlays.apply({desktop.screen}, desktop.settings);
            if (++applied == 50) {
                slider.stop();
                sinceLast.start();
            }
        });
        slider.start(2);
        FocusSettings lastStrength = desktop.settings;
        lastStrength.blurOpacity = start + step * 49;
        const int last = qRound(FocusLooks::from(lastStrength, false).blurRadius * ratio);
        QElapsedTimer limit;
        limit.start();
        turns.add(watchGuiLoopAndEvents(
            [&] {
                return (applied == 50 && desktop.overlays.shownBlurRadius(key) == last) ||
                       limit.hasExpired(10000);
            },
            longestEvent));
        if (applied < 50 || desktop.overlays.shownBlurRadius(key) != last) {
            state.SkipWithError("the last strength never showed");
            return;
        }
        latencies.push_back(double(sinceLast.nsecsElapsed()) / 1e6);
    }
    std::sort(latencies.begin(), latencies.end());
    state.counters["lastShownAfterMs"] = latencies[latencies.size() / 2];
    state.counters["worstMs"] = latencies.back();
    turns.report(state);
    reportLongestEvent(state, longestEvent);
}

// A plain window of this process, the focus target.
class TargetWindow final : public QRasterWindow {
protected:
    void paintEvent(QPaintEvent*) override {
        QPainter(this).fillRect(QRect(QPoint(0, 0), size()), QColor(0x3080FF));
    }
};

// The overlays over the display's own window list with a window of this
// process as the target, moved in 4-pixel steps left and right through the
// window manager (a configure request, as a program moving its window or
// xdotool does; openbox under Xvfb does not move a window for a title-bar
// drag made with XTest).
void BM_HoleFollowsAMove(benchmark::State& state) {
    X11Screens screens;
    ProcProcessReader processes;
    X11RunningApps windows(processes, &screens, Clock::system(), /*ownPid=*/0);
    FakeWindowSystem windowSystem;
    X11ScreenGrab screenGrab;
    X11BackgroundPixmaps backgroundPixmaps;
    FakeColorSchemePreference colorScheme;
    FocusOverlays overlays{FocusOverlays::Services{screens, windowSystem, screenGrab,
                                                   backgroundPixmaps, windows, windows, colorScheme,
                                                   Clock::system(), 1}};
    TargetWindow target;
    target.setGeometry(700, 350, 400, 300);
    target.show();
    const qint64 pid = QCoreApplication::applicationPid();
    const auto listed = [&] {
        return std::ranges::any_of(windows.windows(),
                                   [pid](const AppWindow& window) { return window.pid == pid; });
    };
    FocusSettings settings;
    settings.enabled = true;
    settings.targetProcessIdentifier = pid;
    if (!QTest::qWaitFor(listed, 10000) || screens.screens().isEmpty()) {
        state.SkipWithError("the window list never showed the target");
        return;
    }
    const ScreenDescription screen = screens.screens().constFirst();
    overlays.apply({screen}, settings);
    FocusBlurWindow* overlay = overlays.overlay(PanelGeometry::screenKey(screen));
    if (!QTest::qWaitFor([&] { return overlay->isExposed() && !overlay->hole().isEmpty(); },
                         10000)) {
        state.SkipWithError("the overlay never showed a hole");
        return;
    }
    std::vector<double> latencies;
    int step = 4;
    const QPoint home = target.position();
    QPoint at = home;
    for (auto _ : state) {
        // Qt skips a move to where it thinks the window is: until it has read
        // the window manager's report of the last step, that is one step back.
        QElapsedTimer reported;
        reported.start();
        while (target.position() != at && !reported.hasExpired(2000))
            QCoreApplication::processEvents();
        if (std::abs(at.x() - home.x()) > 200)
            step = -step;
        const int expected = overlay->hole().left() + step;
        QElapsedTimer moved;
        moved.start();
        at += QPoint(step, 0);
        target.setPosition(at);
        while (overlay->hole().left() != expected && !moved.hasExpired(2000))
            QCoreApplication::processEvents();
        if (overlay->hole().left() != expected) {
            state.SkipWithError("the hole did not follow a step");
            return;
        }
        latencies.push_back(double(moved.nsecsElapsed()) / 1e6);
    }
    std::sort(latencies.begin(), latencies.end());
    state.counters["p50Ms"] = latencies[latencies.size() / 2];
    state.counters["p95Ms"] = latencies[latencies.size() * 95 / 100];
    state.counters["maxMs"] = latencies.back();
}

} // namespace

BENCHMARK(BM_GrabFloor)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BlurAlone)->Arg(20)->Arg(45)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ComposeAlone)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_GrabAndBlur45)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RefreshOfAShownOverlay)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_IdleTurns)->Unit(benchmark::kMillisecond)->Iterations(4)->UseRealTime();
BENCHMARK(BM_SnapshotOnEntry)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10)
    ->UseRealTime();
BENCHMARK(BM_LeaveFocus)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();
BENCHMARK(BM_BlurDrag)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();
BENCHMARK(BM_HoleFollowsAMove)->Unit(benchmark::kMillisecond)->Iterations(200)->UseRealTime();

int main(int argc, char** argv) {
    TimingApplication app(argc, argv);
    // As in orv: Qt takes an overlay's moves as the server reports them.
    X11UnmanagedMoves unmanagedMoves;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
