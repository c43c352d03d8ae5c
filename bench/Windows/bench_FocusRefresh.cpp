// SPDX-License-Identifier: GPL-3.0-or-later
// One refresh of the focus engine, as it runs three times a second on the
// main thread while focus mode is on: the window list read, the pass over the
// running applications and the window test, and the panels' call (empty
// here). 50 windows of 20 applications on two screens, the target's window
// last in the list so every window is tested. Beside it, reading the window
// list alone, the floor.

#include "Core/Settings/SettingsStore.h"
#include "Platform/fake/FakeAppWindows.h"
#include "Platform/fake/FakeClock.h"
#include "Platform/fake/FakeProcessReader.h"
#include "Platform/fake/FakeRunningApps.h"
#include "Platform/fake/FakeScreens.h"
#include "Platform/fake/FakeUserEventTime.h"
#include "Windows/Focus/FocusController.h"
#include "Windows/Focus/NoFocusPanels.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace Orv;

namespace {

constexpr int applicationCount = 20;
constexpr int windowCount = 50;
constexpr uint ownUid = 1000;

struct Desktop {
    Desktop() {
        screens.setScreens(
            {ScreenDescription{std::nullopt, QRectF(0, 0, 1920, 1080), QRectF(0, 0, 1920, 1050)},
             ScreenDescription{std::nullopt, QRectF(1920, 0, 2560, 1440),
                               QRectF(1920, 0, 2560, 1440)}});
        QList<RunningApp> apps;
        for (int i = 0; i < applicationCount; ++i) {
            RunningApp app;
            app.pid = 1000 + i;
            app.startTime = quint64(i);
            app.uid = ownUid;
            app.name = QStringLiteral("Application %1").arg(i);
            app.desktopID = QStringLiteral("org.example.Application%1").arg(i);
            apps.append(app);
        }
        QList<AppWindow> windows;
        for (int i = 0; i < windowCount; ++i) {
            const RunningApp& owner = apps[(windowCount - 1 - i) % applicationCount];
            AppWindow window;
            window.id = quint32(100 + i);
            window.pid = owner.pid;
            window.desktopID = owner.desktopID;
            window.ownerName = owner.name;
            window.title = QStringLiteral("Window %1").arg(i);
            window.frame = QRectF(20.0 * i, 10.0 * i, 800, 600);
            windows.append(window);
        }
        runningApps.setRunningApps(apps);
        appWindows.setWindows(windows);
        // The owner of the last window (the application of index 0).
        SettingsRecord record = settings.record();
        record.focus.enabled = true;
        record.focus.targetBundleIdentifier = apps.first().desktopID;
        record.focus.targetProcessIdentifier = apps.first().pid;
        settings.setRecord(record);
    }

    QTemporaryDir folder;
    FakeClock clock;
    FakeScreens screens;
    FakeProcessReader processes;
    FakeRunningApps runningApps{processes, ownUid};
    FakeAppWindows appWindows{processes, ownUid};
    FakeUserEventTime eventTime;
    NoFocusPanels panels;
    SettingsStore settings{folder.filePath(QStringLiteral("settings.json"))};
    FocusController controller{FocusController::Services{settings, runningApps, appWindows, screens,
                                                         eventTime, clock, panels, 1}};
};

void BM_FocusRefresh(benchmark::State& state) {
    Desktop desktop;
    if (desktop.controller.onScreenWindowFrames(desktop.settings.record().focus).size() != 3) {
        state.SkipWithError("the target's windows were not found");
        return;
    }
    for (auto _ : state)
        desktop.controller.refresh();
}

// Reading the window list and walking it, without any test: the floor.
void BM_WindowListFloor(benchmark::State& state) {
    Desktop desktop;
    for (auto _ : state) {
        const QList<AppWindow> windows = desktop.appWindows.windows();
        qreal width = 0;
        for (const AppWindow& window : windows)
            width += window.frame.width();
        benchmark::DoNotOptimize(width);
    }
}

} // namespace

BENCHMARK(BM_FocusRefresh)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WindowListFloor)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
