// SPDX-License-Identifier: GPL-3.0-or-later
// The launcher's root view under the offscreen platform, with the real icon
// theme and the basic render loop (every frame on the main thread):
//   publish_to_frame: a search publishes 50 new results; the time from the
//     publish to the end of the frame that draws them;
//   down_to_frame: a Down key press on the search field over 50 results; the
//     time from the press to the end of the frame with the new selection.
// 300 samples each; the counters give the median and the 95th percentile in
// milliseconds. QT_QPA_PLATFORM=xcb draws on the X display instead, with the
// program's scene graph (software unless QT_QUICK_BACKEND or QSG_RHI_BACKEND
// names another; offscreen is always software).
#include "Core/Async/SystemClock.h"
#include "Core/Commands/CommandAliasStore.h"
#include "Core/Commands/CommandRegistry.h"
#include "Core/Search/ContributionRegistry.h"
#include "Core/Search/SearchModel.h"
#include "Core/Search/SearchProvider.h"
#include "Core/Search/UsageRecorder.h"
#include "Core/Settings/SettingsStore.h"
#include "LauncherViews/LauncherSearch.h"
#include "Platform/linux/FreedesktopIcons.h"
#include "PublishFigures.h"
#include "Shell/SceneGraph.h"
#include "ViewKit/ViewKitServices.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTemporaryDir>
#include <QtQml/qqmlextensionplugin.h>

#include <algorithm>
#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

Q_IMPORT_QML_PLUGIN(Orv_LauncherViewsPlugin)
Q_IMPORT_QML_PLUGIN(Orv_ShellPlugin)
Q_IMPORT_QML_PLUGIN(Orv_ViewKitPlugin)

using namespace Orv;
using Orv::Bench::ListProvider;
using Orv::Bench::percentile;
using namespace Qt::StringLiterals;

namespace {

constexpr int samples = 300;
constexpr int resultCount = 50;

// A row like an application's: a title, a subtitle, a symbol and actions.
class BenchResult : public SearchResult {
public:
    explicit BenchResult(QString id)
        : m_id(std::move(id)) {}

    QString id() const override { return m_id; }
    QString title() const override { return u"Application "_s + m_id; }
    std::optional<QString> subtitle() const override { return u"~/Applications"_s; }
    ResultIcon icon() const override { return ResultIcon::systemSymbol(u"app.badge"_s); }
    CommandInvocation primaryInvocation() const override { return {"orv.bench.open", {}}; }
    QList<ResultAction> actions() const override {
        ResultAction reveal;
        reveal.id = u"orv.bench.reveal"_s;
        reveal.title = u"Show in Files"_s;
        reveal.invocation = {"orv.bench.reveal", {}};
        return {reveal, reveal};
    }
    double score(const SearchQuery&) const override { return 100; }

private:
    QString m_id;
};

// The model, its search and the root view in a shown window.
struct Panel {
    QTemporaryDir data;
    SystemClock clock;
    ContributionRegistry contributions;
    CommandRegistry commands;
    std::unique_ptr<UsageRecorder> usage;
    std::unique_ptr<CommandAliasStore> aliases;
    std::unique_ptr<SettingsStore> settings;
    std::unique_ptr<SearchModel> model;
    std::unique_ptr<LauncherSearch> search;
    std::shared_ptr<ListProvider> provider = std::make_shared<ListProvider>();
    QQuickView view;
    int generation = 0;

    Panel() {
        // The stores' files stay out of the user's folders.
        qputenv("XDG_DATA_HOME", data.path().toUtf8());
        usage = std::make_unique<UsageRecorder>(clock);
        aliases = std::make_unique<CommandAliasStore>();
        settings = std::make_unique<SettingsStore>();
        contributions.registerProvider(provider);
        model = std::make_unique<SearchModel>(contributions, commands, *usage, *aliases, *settings,
                                              clock);
        search = std::make_unique<LauncherSearch>(*model, contributions);
        view.engine()->addImportPath(u"qrc:/qt/qml"_s);
        ViewKitServices::install(*view.engine(), std::make_shared<FreedesktopIcons>());
        view.setInitialProperties({{u"search"_s, QVariant::fromValue(search.get())}});
        view.setResizeMode(QQuickView::SizeRootObjectToView);
        view.setSource(QUrl(u"qrc:/qt/qml/Orv/LauncherViews/ContentView.qml"_s));
        view.resize(680, 520);
        view.show();
        view.requestActivate();
        while (!view.isExposed())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }

    // Fresh results: every row of the last publish goes, 50 new ones come.
    SearchResultList freshResults() {
        ++generation;
        SearchResultList list;
        for (int index = 0; index < resultCount; ++index)
            list.append(std::make_shared<BenchResult>(QString::number(generation) + u"-"_s +
                                                      QString::number(index)));
        return list;
    }

    // Runs the event loop until a frame has been drawn after now.
    void waitForFrame() {
        bool swapped = false;
        const auto connection = QObject::connect(&view, &QQuickWindow::frameSwapped, &view,
                                                 [&swapped] { swapped = true; });
        view.update();
        while (!swapped)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        QObject::disconnect(connection);
    }

    // Publishes 50 new results; returns milliseconds from the publish to the
    // frame that shows them.
    double publishToFrame() {
        provider->results = freshResults();
        QElapsedTimer published;
        bool swapped = false;
        double elapsed = 0;
        const auto onPublish =
            QObject::connect(model.get(), &SearchModel::resultsChanged, &view, [&] {
                if (model->results().size() == resultCount)
                    published.start();
            });
        const auto onFrame = QObject::connect(&view, &QQuickWindow::frameSwapped, &view, [&] {
            if (published.isValid() && !swapped) {
                swapped = true;
                elapsed = double(published.nsecsElapsed()) / 1e6;
            }
        });
        search->setQuery(u"q"_s + QString::number(generation));
        while (!swapped)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        QObject::disconnect(onPublish);
        QObject::disconnect(onFrame);
        return elapsed;
    }

    // Presses Down; returns milliseconds from the press to the frame that
    // shows the new selection.
    double downToFrame() {
        if (model->selected() >= resultCount - 1) {
            model->setSelected(0);
            waitForFrame();
        }
        const int before = model->selected();
        bool swapped = false;
        const auto onFrame = QObject::connect(&view, &QQuickWindow::frameSwapped, &view,
                                              [&swapped] { swapped = true; });
        QElapsedTimer pressed;
        pressed.start();
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Down, Qt::NoModifier);
        QCoreApplication::sendEvent(&view, &press);
        QCoreApplication::sendEvent(&view, &release);
        while (!swapped)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        const double elapsed = double(pressed.nsecsElapsed()) / 1e6;
        QObject::disconnect(onFrame);
        if (model->selected() != before + 1)
            return -1;
        return elapsed;
    }
};

// Made on first use, gone before the application.
std::unique_ptr<Panel> made;

Panel& panel() {
    if (!made)
        made = std::make_unique<Panel>();
    return *made;
}

void report(benchmark::State& state, const std::vector<double>& values) {
    if (values.empty())
        return;
    state.counters["median_ms"] = percentile(values, 0.5);
    state.counters["p95_ms"] = percentile(values, 0.95);
}

void BM_PublishToFrame(benchmark::State& state) {
    Panel& p = panel();
    p.publishToFrame(); // the first rows build what later ones reuse
    std::vector<double> values;
    for (auto _ : state) {
        const double elapsed = p.publishToFrame();
        state.SetIterationTime(elapsed / 1000);
        values.push_back(elapsed);
    }
    report(state, values);
}

void BM_DownToFrame(benchmark::State& state) {
    Panel& p = panel();
    p.publishToFrame();
    p.downToFrame();
    std::vector<double> values;
    for (auto _ : state) {
        const double elapsed = p.downToFrame();
        if (elapsed < 0) {
            state.SkipWithError("Down did not move the selection");
            break;
        }
        state.SetIterationTime(elapsed / 1000);
        values.push_back(elapsed);
    }
    report(state, values);
}

} // namespace

BENCHMARK(BM_PublishToFrame)->UseManualTime()->Iterations(samples)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DownToFrame)->UseManualTime()->Iterations(samples)->Unit(benchmark::kMillisecond);

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QSG_RENDER_LOOP", "basic");
    qputenv("QT_QUICK_CONTROLS_STYLE", "Basic");
    QGuiApplication app(argc, argv);
    chooseSceneGraph();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    made.reset();
    return 0;
}
