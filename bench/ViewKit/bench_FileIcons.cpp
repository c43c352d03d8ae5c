// SPDX-License-Identifier: GPL-3.0-or-later
// 1,000 distinct file icons shown through the icon cache, on the offscreen
// platform with the real icon theme: cold (empty cache) and warm (every icon
// cached). Sources are handed to the items 25 per event-loop turn, as a list
// fills while it scrolls. Reports the time until the last icon shows, the GUI
// thread's longest stall meanwhile (the longest gap between two turns of the
// event loop, frames drawn included), how many turns took over 4 ms, and the
// time one turn takes to hand all 1,000 sources at once. Beside each cold
// round runs a floor round: a second grid of the same items shows the same
// icons from the cache, measured alike (its first round also on a fresh
// grid), so the cold figures read against what the GUI thread costs without
// any load, on the same machine at the same time.

#include "Platform/linux/FreedesktopIcons.h"
#include "ViewKit/FileIconCache.h"
#include "ViewKit/FileIconImage.h"
#include "ViewKit/ViewKitServices.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTimer>
#include <QtQml/qqmlextensionplugin.h>

#include <algorithm>
#include <benchmark/benchmark.h>
#include <ctime>
#include <memory>
#include <string>

Q_IMPORT_QML_PLUGIN(Orv_ViewKitPlugin)

using namespace Qt::StringLiterals;

namespace {

constexpr int iconCount = 1000;
constexpr int batch = 25;

// Files of many types, so the MIME database and the theme see varied names.
QStringList makeFiles(const QString& folder) {
    const QStringList suffixes{u"txt"_s, u"png"_s, u"pdf"_s,  u"mp3"_s,    u"cpp"_s, u"html"_s,
                               u"odt"_s, u"zip"_s, u"json"_s, u"svg"_s,    u"sh"_s,  u"py"_s,
                               u"ods"_s, u"mp4"_s, u"iso"_s,  u"deb"_s,    u"c"_s,   u"md"_s,
                               u"jpg"_s, u"ttf"_s, u"xml"_s,  u"desktop"_s};
    QStringList paths;
    for (int i = 0; i < iconCount; ++i) {
        const QString path =
            folder + u"/file-"_s + QString::number(i) + u'.' + suffixes.at(i % suffixes.size());
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write("content\n");
        paths << path;
    }
    for (int i = 0; i < 20; ++i) {
        paths[i * 50] = folder + u"/folder-"_s + QString::number(i);
        QDir().mkpath(paths[i * 50]);
    }
    return paths;
}

struct Sheet {
    QQmlEngine engine;
    std::unique_ptr<QQuickWindow> window;
    QList<Orv::FileIconImage*> icons;
};

std::unique_ptr<Sheet> makeSheet(std::shared_ptr<const Orv::DesktopIcons> desktopIcons) {
    auto sheet = std::make_unique<Sheet>();
    sheet->engine.addImportPath(u"qrc:/qt/qml"_s);
    Orv::ViewKitServices::install(sheet->engine, std::move(desktopIcons));
    QQmlComponent component(&sheet->engine);
    component.setData("import QtQuick\nimport Orv.ViewKit\n"
                      "Grid { columns: 40; Repeater { model: 1000; "
                      "FileIconImage { width: 30; height: 30 } } }",
                      QUrl(u"qrc:/bench/Sheet.qml"_s));
    auto* grid = qobject_cast<QQuickItem*>(component.create());
    if (!grid)
        qFatal("%s", qPrintable(component.errorString()));
    sheet->window = std::make_unique<QQuickWindow>();
    sheet->window->resize(1200, 750);
    grid->setParentItem(sheet->window->contentItem());
    for (QQuickItem* child : grid->childItems()) {
        if (auto* icon = qobject_cast<Orv::FileIconImage*>(child))
            sheet->icons << icon;
    }
    sheet->window->show();
    QCoreApplication::processEvents();
    return sheet;
}

struct Round {
    double lastIconMs = 0;
    double longestStallMs = 0;
    // The same gap counted in the GUI thread's own processor time: without
    // the time other programs on a busy machine held the processor.
    double longestStallCpuMs = 0;
    // Turns that took over 4 ms of processor time: on a busy machine the
    // longest alone is often one turn the host took the processor from.
    int turnsOver4Ms = 0;
};

double threadCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// Runs the event loop until `window` has drawn the changes made so far.
void drawPendingFrame(QQuickWindow& window) {
    QEventLoop loop;
    QObject::connect(&window, &QQuickWindow::frameSwapped, &loop, &QEventLoop::quit);
    window.update();
    QTimer::singleShot(1000, &loop, &QEventLoop::quit);
    loop.exec();
}

// Hands out the sources in batches and runs the event loop until every icon
// shows, timing the gaps between its turns.
Round showAll(Sheet& sheet, const QStringList& paths) {
    for (Orv::FileIconImage* icon : std::as_const(sheet.icons))
        icon->setSource(QString());
    // The emptied grid is drawn before the clock starts: the round times the
    // icons coming in, not the reset of the last round's.
    drawPendingFrame(*sheet.window);

    Round round;
    QElapsedTimer clock;
    QElapsedTimer sinceTurn;
    QTimer ticker;
    ticker.setInterval(0);
    double cpuAtTurn = threadCpuMs();
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        round.longestStallMs = std::max(round.longestStallMs, sinceTurn.nsecsElapsed() / 1e6);
        const double cpu = threadCpuMs();
        round.longestStallCpuMs = std::max(round.longestStallCpuMs, cpu - cpuAtTurn);
        round.turnsOver4Ms += cpu - cpuAtTurn > 4 ? 1 : 0;
        cpuAtTurn = cpu;
        sinceTurn.restart();
    });
    clock.start();
    sinceTurn.start();
    ticker.start();
    int handed = 0;
    for (;;) {
        for (int i = 0; i < batch && handed < iconCount; ++i, ++handed)
            sheet.icons[handed]->setSource(paths[handed]);
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        if (handed == iconCount &&
            std::all_of(sheet.icons.cbegin(), sheet.icons.cend(),
                        [](const Orv::FileIconImage* icon) { return icon->isReady(); }))
            break;
    }
    round.lastIconMs = clock.nsecsElapsed() / 1e6;
    // One frame with every icon in it.
    sheet.window->grabWindow();
    return round;
}

std::shared_ptr<const Orv::DesktopIcons> desktopIcons;
QStringList paths;

// The worst of several rounds.
struct Worst {
    double longestStallMs = 0;
    double longestStallCpuMs = 0;
    int turnsOver4Ms = 0;

    void add(const Round& round) {
        longestStallMs = std::max(longestStallMs, round.longestStallMs);
        longestStallCpuMs = std::max(longestStallCpuMs, round.longestStallCpuMs);
        turnsOver4Ms += round.turnsOver4Ms;
    }
    void report(benchmark::State& state, const std::string& prefix) const {
        state.counters[prefix + "turns_over_4ms"] = turnsOver4Ms;
        state.counters[prefix + "longest_stall_ms"] = longestStallMs;
        state.counters[prefix + "longest_stall_cpu_ms"] = longestStallCpuMs;
    }
};

// Rounds of showing every icon; `cold` empties the cache before each, and
// runs a floor round beside it.
void showRounds(benchmark::State& state, bool cold) {
    auto sheet = makeSheet(desktopIcons);
    std::unique_ptr<Sheet> floorSheet;
    if (cold)
        floorSheet = makeSheet(desktopIcons);
    else
        showAll(*sheet, paths); // fills the cache
    Worst worst;
    Worst floor;
    double last = 0;
    for (auto _ : state) {
        if (cold)
            Orv::FileIconCache::shared().clear();
        const Round round = showAll(*sheet, paths);
        state.SetIterationTime(round.lastIconMs / 1000);
        worst.add(round);
        last = round.lastIconMs;
        if (floorSheet)
            floor.add(showAll(*floorSheet, paths));
    }
    worst.report(state, {});
    if (floorSheet)
        floor.report(state, "floor_");
    state.counters["last_icon_ms"] = last;
}

void BM_FileIconsCold(benchmark::State& state) {
    showRounds(state, true);
}

void BM_FileIconsWarm(benchmark::State& state) {
    showRounds(state, false);
}

// All 1,000 sources in one turn: the cache lookups and the starts of the loads.
void BM_HandAllSourcesInOneTurn(benchmark::State& state) {
    auto sheet = makeSheet(desktopIcons);
    const bool warm = state.range(0) != 0;
    if (warm)
        showAll(*sheet, paths);
    for (auto _ : state) {
        state.PauseTiming();
        if (!warm)
            Orv::FileIconCache::shared().clear();
        for (Orv::FileIconImage* icon : std::as_const(sheet->icons))
            icon->setSource(QString());
        QCoreApplication::processEvents();
        state.ResumeTiming();
        for (int i = 0; i < iconCount; ++i)
            sheet->icons[i]->setSource(paths[i]);
        state.PauseTiming();
        // Let the loads end before the next round.
        while (!std::all_of(sheet->icons.cbegin(), sheet->icons.cend(),
                            [](const Orv::FileIconImage* icon) { return icon->isReady(); }))
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        state.ResumeTiming();
    }
}

} // namespace

BENCHMARK(BM_FileIconsCold)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_FileIconsWarm)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_HandAllSourcesInOneTurn)
    ->ArgName("warm")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_QUICK_CONTROLS_STYLE", "Basic");
    QGuiApplication app(argc, argv);
    QTemporaryDir folder;
    paths = makeFiles(folder.path());
    desktopIcons = std::make_shared<Orv::FreedesktopIcons>();

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    desktopIcons.reset();
    return 0;
}
