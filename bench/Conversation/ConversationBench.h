// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the offscreen benchmarks of the conversation views share: an engine
// with the view kit's and the conversation's services, the program's main,
// and the spread of per-step times.

#include "Conversation/ConversationServices.h"
#include "Platform/fake/FakeClipboard.h"
#include "Platform/fake/FakeClock.h"
#include "Platform/linux/FreedesktopIcons.h"
#include "ViewKit/ViewKitServices.h"

#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QString>

#include <algorithm>
#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

namespace Orv::Bench {

/// A QML engine set up as the application's views have it, with the clock
/// and clipboard their services read. Main thread.
struct ConversationEngine {
    std::shared_ptr<const DesktopIcons> icons = std::make_shared<FreedesktopIcons>();
    FakeClipboard clipboard;
    FakeClock clock;
    QQmlEngine engine;

    ConversationEngine() {
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        ViewKitServices::install(engine, icons);
        ConversationServices::install(engine, clipboard, clock);
    }

    /// The component written in `qml`, named `name` for its messages.
    std::unique_ptr<QQmlComponent> component(const QByteArray& qml, const QString& name) {
        auto made = std::make_unique<QQmlComponent>(&engine);
        made->setData(qml, QUrl(QStringLiteral("qrc:/bench/") + name));
        return made;
    }
};

/// The value below which `share` of `values` lie (1.0: the largest).
inline double percentile(std::vector<double> values, double share) {
    std::sort(values.begin(), values.end());
    const auto index = std::min(values.size() - 1, std::size_t(share * double(values.size())));
    return values[index];
}

/// The main of an offscreen benchmark program: the application, then
/// `Shared` made once and reachable through `shared` while the benchmarks
/// run.
template <typename Shared>
int runOffscreenBenchmarks(int argc, char** argv, Shared*& shared) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_QUICK_CONTROLS_STYLE", "Basic");
    QGuiApplication app(argc, argv);
    Shared made;
    shared = &made;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    shared = nullptr;
    return 0;
}

} // namespace Orv::Bench
