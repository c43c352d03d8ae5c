// SPDX-License-Identifier: GPL-3.0-or-later
// The snapshot focus mode shows without a compositing manager, on the X
// display the benchmark runs on (Xvfb 1920 × 1080 with openbox): a grab of
// the whole screen beside the grab plus its blur at radius 45 (the default
// strength), both run on the thread pool; the main thread's part of one
// refresh of a shown overlay; and a Blur slider drag, 50 strengths in a row,
// until the overlay shows the last one (milliseconds, counters), with at
// most one blur running at a time.

#include "Core/Async/SystemClock.h"
#include "Platform/fake/FakeAppWindows.h"
#include "Platform/fake/FakeColorSchemePreference.h"
#include "Platform/fake/FakeProcessReader.h"
#include "Platform/fake/FakeRunningApps.h"
#include "Platform/fake/FakeScreens.h"
#include "Platform/fake/FakeWindowSystem.h"
#include "Platform/linux/X11ScreenGrab.h"
#include "Shell/Panel/PanelGeometry.h"
#include "Windows/Focus/FocusLooks.h"
#include "Windows/Focus/FocusOverlays.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>

#include <benchmark/benchmark.h>

using namespace Orv;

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
    for (auto _ : state) {
        const QImage blurred = blurredImage(grab.grab(wholeScreen()), 45);
        benchmark::DoNotOptimize(blurred.constBits());
    }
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
    FakeProcessReader processes;
    FakeRunningApps runningApps{processes, 1000};
    FakeAppWindows appWindows{processes, 1000};
    FakeColorSchemePreference colorScheme;
    FocusOverlays overlays{FocusOverlays::Services{screens, windowSystem, screenGrab, appWindows,
                                                   runningApps, colorScheme, clock, 1}};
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

void BM_BlurDrag(benchmark::State& state) {
    Desktop desktop;
    if (!desktop.showSnapshot()) {
        state.SkipWithError("no snapshot");
        return;
    }
    const QString key = desktop.key();
    const qreal ratio = QGuiApplication::primaryScreen()->devicePixelRatio();
    double total = 0;
    double worst = 0;
    for (auto _ : state) {
        // 50 steps of a drag, each on a turn of its own as slider moves come.
        const double start = desktop.settings.blurOpacity > 0.5 ? 0.9 : 0.1;
        const double step = start > 0.5 ? -0.01 : 0.01;
        for (int i = 0; i < 50; ++i) {
            desktop.settings.blurOpacity = start + step * i;
            desktop.overlays.apply({desktop.screen}, desktop.settings);
            QCoreApplication::processEvents();
        }
        const int last = qRound(FocusLooks::from(desktop.settings, false).blurRadius * ratio);
        QElapsedTimer shown;
        shown.start();
        if (!Desktop::waitFor([&] { return desktop.overlays.shownBlurRadius(key) == last; })) {
            state.SkipWithError("the last strength never showed");
            return;
        }
        const double ms = double(shown.nsecsElapsed()) / 1e6;
        total += ms;
        worst = std::max(worst, ms);
    }
    state.counters["lastShownAfterMs"] = total / double(state.iterations());
    state.counters["worstMs"] = worst;
}

} // namespace

BENCHMARK(BM_GrabFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GrabAndBlur45)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RefreshOfAShownOverlay)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BlurDrag)->Unit(benchmark::kMillisecond)->Iterations(10);

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
