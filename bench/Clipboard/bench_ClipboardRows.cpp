// SPDX-License-Identifier: GPL-3.0-or-later
// The Clipboard mode's rows in the launcher's view, offscreen, with the real
// icon theme and the basic render loop (every frame on the main thread):
//   enter_mode: entering the mode over 95 or 1,000 entries (the argument;
//     30 images among the first 90, whose thumbnails are cached); from the first publish (40 rows
//     and the load-more row) to the frame that shows it ("page_ms"), and from entering, the list
//     scrolled to its end once the page shows (the list makes a row as its
//     view nears it), to the frame that shows the second page (80 rows and
//     the load-more row, "settled_ms"); every visit after the session's first;
//   first_visit: the same on the session's first visit, a fresh panel each
//     sample: shown, given a root search's rows (the mode's keyword typed),
//     then left idle as long as the list makes rows ahead and at least as
//     long as a user takes to type the keyword, as orv is resident and its
//     panel loaded long before;
//   default_rows: the floor, a publish of as many default rows (41) to the
//     frame that shows them.
// A publish is timed from the search model's announcement, before the list's
// model and its rows hear of it, so the rows made for it count. Beside the
// wall time: the GUI thread's CPU time over the same span ("_cpu"), and the
// part of it spent in the publish itself, up to the frame's start
// ("publish_", the list's model and the rows made at once).
// 100 samples each (first_visit 20); the counters give the median and the
// 95th percentile in milliseconds, and how many thumbnails were drawn from
// the cache in the first frame (none may be decoded on the GUI thread: a
// miss would show the placeholder instead).
#include "Clipboard/ClipboardInstall.h"
#include "Clipboard/History/ClipboardStore.h"
#include "Clipboard/Rows/ClipboardViewServices.h"
#include "Clipboard/Search/ClipboardSearchProvider.h"
#include "Core/Async/SystemClock.h"
#include "Core/Commands/CommandAliasStore.h"
#include "Core/Commands/CommandRegistry.h"
#include "Core/Search/ContributionRegistry.h"
#include "Core/Search/SearchModel.h"
#include "Core/Search/SearchProvider.h"
#include "Core/Search/UsageRecorder.h"
#include "Core/Settings/SettingsStore.h"
#include "LauncherViews/LauncherSearch.h"
#include "Platform/fake/FakeClipboard.h"
#include "Platform/fake/FakePasteKeystroke.h"
#include "Platform/linux/FreedesktopIcons.h"
#include "PublishFigures.h"
#include "ViewKit/ViewKitServices.h"
#include "ViewKit/ViewWindow.h"

#include <QBuffer>
#include <QCoro/QCoroTask>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QTimer>
#include <QUuid>
#include <QtQml/qqmlextensionplugin.h>

#include <algorithm>
#include <benchmark/benchmark.h>
#include <ctime>
#include <functional>
#include <memory>
#include <vector>

Q_IMPORT_QML_PLUGIN(Orv_ClipboardPlugin)
Q_IMPORT_QML_PLUGIN(Orv_LauncherViewsPlugin)
Q_IMPORT_QML_PLUGIN(Orv_ShellPlugin)
Q_IMPORT_QML_PLUGIN(Orv_ViewKitPlugin)

using namespace Orv;
using Orv::Bench::ListProvider;
using Orv::Bench::percentile;
using namespace Qt::StringLiterals;

namespace {

constexpr int samples = 100;
constexpr int imageCount = 30;

// The default row's result: a title and a subtitle, no renderer.
class PlainResult : public SearchResult {
public:
    explicit PlainResult(QString id)
        : m_id(std::move(id)) {}
    QString id() const override { return m_id; }
    QString title() const override { return u"Copied text "_s + m_id; }
    std::optional<QString> subtitle() const override { return u"Text"_s; }
    ResultIcon icon() const override { return ResultIcon::systemSymbol(u"doc"_s); }
    CommandInvocation primaryInvocation() const override { return {"orv.bench.open", {}}; }
    double score(const SearchQuery&) const override { return 100; }

private:
    QString m_id;
};

QByteArray png(int seed) {
    QImage image(320, 200, QImage::Format_RGB32);
    image.fill(QColor::fromHsv((seed * 37) % 360, 200, 220));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The calling thread's CPU time, in milliseconds.
double threadCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// One publish to its frame: the wall time, the GUI thread's CPU time, and
// the wall time of the publish alone.
struct PublishTimes {
    double wall = 0;
    double cpu = 0;
    double publish = 0;
};

// Times the publish of `rows` results, from the model's announcement to the
// first frame after it.
class PublishWatch {
public:
    explicit PublishWatch(qsizetype rows)
        : m_rows(rows) {}

    // The model announced `count` results; called before anyone else hears.
    void announced(qsizetype count) {
        if (m_started.isValid() || count != m_rows)
            return;
        m_started.start();
        m_cpuAtStart = threadCpuMs();
    }
    // The list's model and its rows are done with the announcement.
    void published() {
        if (m_started.isValid() && m_times.publish == 0)
            m_times.publish = double(m_started.nsecsElapsed()) / 1e6;
    }
    // A frame was drawn; true for the one that shows the publish.
    bool framed() {
        if (!m_started.isValid() || m_shown)
            return false;
        m_shown = true;
        m_times.wall = double(m_started.nsecsElapsed()) / 1e6;
        m_times.cpu = threadCpuMs() - m_cpuAtStart;
        return true;
    }
    bool shown() const { return m_shown; }
    const PublishTimes& times() const { return m_times; }

private:
    qsizetype m_rows;
    QElapsedTimer m_started;
    double m_cpuAtStart = 0;
    bool m_shown = false;
    PublishTimes m_times;
};

void runUntil(const std::function<bool()>& done) {
    while (!done())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
}

// Runs `act` from the event loop, as a key press would. Called straight
// from here, outside any event, what it hands to `deleteLater` (the rows a
// mode exit takes away) would never be deleted, and every later row would be
// made in fresh memory.
void inEvent(const std::function<void()>& act) {
    bool done = false;
    QTimer::singleShot(0, [&] {
        act();
        done = true;
    });
    runUntil([&] { return done; });
}

// How long a user takes at least to open the mode after the panel loads.
constexpr int idleBeforeFirstVisitMs = 500;

struct Panel {
    QTemporaryDir data;
    bool folders = [this] {
        qputenv("XDG_DATA_HOME", data.path().toUtf8());
        return true;
    }();
    SystemClock clock;
    ContributionRegistry contributions;
    CommandRegistry commands;
    UsageRecorder usage{clock};
    CommandAliasStore aliases;
    SettingsStore settings;
    ClipboardStore store{clock};
    // Nothing is pasted here.
    FakeClipboard clipboard;
    FakePasteKeystroke keystroke;
    std::shared_ptr<ClipboardSearchProvider> provider;
    std::shared_ptr<ListProvider> plain = std::make_shared<ListProvider>();
    std::unique_ptr<SearchModel> model;
    std::unique_ptr<LauncherSearch> search;
    QQuickView view;
    int generation = 0;
    // The publish being timed, if any.
    PublishWatch* watch = nullptr;

    explicit Panel(int entryCount) {
        runUntil([this] { return !store.isLoading(); });
        fill(entryCount);
        provider = installClipboard(contributions, commands, store,
                                    PasteServices{clipboard, keystroke, clock, [] {}, {}});
        contributions.registerProvider(plain);
        model =
            std::make_unique<SearchModel>(contributions, commands, usage, aliases, settings, clock);
        provider->setSearchModel(model.get());
        // First to hear of a publish: before the list's model.
        QObject::connect(model.get(), &SearchModel::resultsChanged, &view, [this] {
            if (watch)
                watch->announced(model->results().size());
        });
        search = std::make_unique<LauncherSearch>(*model, contributions);
        view.engine()->addImportPath(u"qrc:/qt/qml"_s);
        ViewKitServices::install(*view.engine(), std::make_shared<FreedesktopIcons>());
        ClipboardViewServices::install(*view.engine(), store, commands, clock);
        view.setInitialProperties({{u"search"_s, QVariant::fromValue(search.get())}});
        view.setResizeMode(QQuickView::SizeRootObjectToView);
        view.setSource(QUrl(u"qrc:/qt/qml/Orv/LauncherViews/ContentView.qml"_s));
        view.resize(680, 520);
        // As the launcher's panel: what a visit leaves is collected while
        // the panel is hidden.
        collectGarbageWhileHidden(view);
        inEvent([] {});
        open();
    }

    void open() {
        view.show();
        while (!view.isExposed())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }

    // The panel hides, as after a pick, and opens again.
    void reopen() {
        view.hide();
        inEvent([] {});
        open();
    }

    // Lets the panel sit idle as after it loaded: for `ms`, and until the
    // result list has made the rows it makes ahead (a list that makes none
    // has no such property).
    void idle(int ms) {
        QElapsedTimer since;
        since.start();
        QQuickItem* list = view.rootObject()->findChild<QQuickItem*>(u"orv.resultList.scroller"_s);
        list = list ? list->parentItem() : nullptr;
        runUntil([&] {
            const QVariant ready = list ? list->property("bodiesMadeAhead") : QVariant();
            return since.elapsed() >= ms && (!ready.isValid() || ready.toBool());
        });
    }

    // `entryCount` entries, newest first: every third of the first 90 an
    // image.
    void fill(int entryCount) {
        const QDateTime now = QDateTime::currentDateTimeUtc();
        int images = 0;
        for (int index = entryCount - 1; index >= 0; --index) {
            ClipboardEntry entry{QUuid::createUuid(),
                                 ClipboardEntry::Kind::Text,
                                 u"Copied text number %1"_s.arg(index),
                                 std::nullopt,
                                 now.addSecs(-60 * index),
                                 false};
            if (index % 3 == 0 && images < imageCount) {
                const std::optional<QString> name = QCoro::waitFor(store.saveImage(png(index)));
                if (!name)
                    qFatal("cannot write a clipboard image");
                entry.kind = ClipboardEntry::Kind::Image;
                entry.text = std::nullopt;
                entry.imageRelativePath = *name;
                ++images;
            }
            store.add(entry);
        }
        // `add` warms each image's thumbnail on the thread pool.
        runUntil([this] {
            return std::all_of(store.entries().begin(), store.entries().end(),
                               [this](const ClipboardEntry& entry) {
                                   return !entry.imageRelativePath ||
                                          store.isImageCached(*entry.imageRelativePath);
                               });
        });
    }

    // Thumbnails drawn, anywhere in the view (rows sit in loaders).
    int readyThumbnails() const {
        int ready = 0;
        std::function<void(QQuickItem*)> visit = [&](QQuickItem* item) {
            if (item->objectName() == u"orv.clipboard.thumbnail"_s && item->isVisible() &&
                item->property("ready").toBool())
                ++ready;
            for (QQuickItem* child : item->childItems())
                visit(child);
        };
        visit(view.rootObject());
        return ready;
    }

    // Scrolls the list to the end of its rows, as a user reaching for older
    // entries does.
    void scrollToEnd() {
        auto* scroller = view.rootObject()->findChild<QQuickItem*>(u"orv.resultList.scroller"_s);
        if (!scroller)
            return;
        scroller->setProperty(
            "contentY",
            std::max(0.0, scroller->property("contentHeight").toReal() - scroller->height()));
    }

    struct Entering {
        PublishTimes page;
        double settled = 0;
        int thumbnails = 0;
    };

    // Watches `publishing` from the model's announcement to its frame,
    // with `onFrame` called at every frame; returns when `done`.
    void watchPublish(PublishWatch& publishing, const std::function<void()>& start,
                      const std::function<void()>& onFrame, const std::function<bool()>& done) {
        watch = &publishing;
        // Last to hear of a publish: after the list's model and its rows.
        const auto onPublished = QObject::connect(model.get(), &SearchModel::resultsChanged, &view,
                                                  [&] { publishing.published(); });
        const auto frames =
            QObject::connect(&view, &QQuickWindow::frameSwapped, &view, [&] { onFrame(); });
        start();
        runUntil(done);
        QObject::disconnect(onPublished);
        QObject::disconnect(frames);
        watch = nullptr;
    }

    // Enters the mode; times the first page's frame and the second page's.
    Entering enterMode() {
        Entering result;
        QElapsedTimer entered;
        PublishWatch page(41);
        bool settled = false;
        bool scrolled = false;
        watchPublish(
            page,
            [&] {
                inEvent([&] {
                    entered.start();
                    model->enterMode(provider->mode());
                });
            },
            [&] {
                if (page.framed())
                    result.thumbnails = readyThumbnails();
                if (page.shown() && !scrolled) {
                    scrolled = true;
                    scrollToEnd();
                }
                if (page.shown() && !settled && model->results().size() == 81) {
                    settled = true;
                    result.settled = double(entered.nsecsElapsed()) / 1e6;
                }
            },
            [&] { return settled; });
        result.page = page.times();
        inEvent([&] { model->exitMode(); });
        runUntil([&] { return model->results().isEmpty() && provider->loadedCount() == 40; });
        reopen();
        return result;
    }

    // The floor: 41 default rows published, to their frame.
    PublishTimes publishDefaultRows() {
        ++generation;
        SearchResultList list;
        for (int index = 0; index < 41; ++index)
            list.append(std::make_shared<PlainResult>(QString::number(generation) + u"-"_s +
                                                      QString::number(index)));
        plain->results = list;
        PublishWatch rows(41);
        watchPublish(
            rows, [&] { inEvent([&] { search->setQuery(u"q"_s + QString::number(generation)); }); },
            [&] { rows.framed(); }, [&] { return rows.shown(); });
        return rows.times();
    }
};

// The medians and 95th percentiles of publishes, as counters named
// `prefix` + "median_ms" and so on.
struct PublishSamples {
    std::vector<double> wall;
    std::vector<double> cpu;
    std::vector<double> publish;

    void add(const PublishTimes& times) {
        wall.push_back(times.wall);
        cpu.push_back(times.cpu);
        publish.push_back(times.publish);
    }
    void report(benchmark::State& state, const std::string& prefix) const {
        state.counters[prefix + "median_ms"] = percentile(wall, 0.5);
        state.counters[prefix + "p95_ms"] = percentile(wall, 0.95);
        state.counters[prefix + "cpu_median_ms"] = percentile(cpu, 0.5);
        state.counters[prefix + "cpu_p95_ms"] = percentile(cpu, 0.95);
        state.counters["publish_" + prefix + "median_ms"] = percentile(publish, 0.5);
        state.counters["publish_" + prefix + "p95_ms"] = percentile(publish, 0.95);
    }
};

// The panel of the benchmarks run last, over `madeEntries` entries.
std::unique_ptr<Panel> made;
int madeEntries = 0;

Panel& panel(int entryCount) {
    if (!made || madeEntries != entryCount) {
        made.reset();
        QThreadPool::globalInstance()->waitForDone();
        made = std::make_unique<Panel>(entryCount);
        madeEntries = entryCount;
    }
    return *made;
}

// The samples of entering the mode: the first page's times, and when the
// second page settled.
struct Visits {
    PublishSamples pages;
    std::vector<double> settled;

    void add(benchmark::State& state, const Panel::Entering& entering) {
        state.SetIterationTime(entering.page.wall / 1000);
        pages.add(entering.page);
        settled.push_back(entering.settled);
    }
    void report(benchmark::State& state) {
        pages.report(state, "page_");
        state.counters["settled_median_ms"] = percentile(settled, 0.5);
        state.counters["settled_p95_ms"] = percentile(settled, 0.95);
    }
};

void BM_EnterMode(benchmark::State& state) {
    Panel& p = panel(int(state.range(0)));
    p.enterMode(); // the first rows build what later ones reuse
    Visits visits;
    int fewestThumbnails = imageCount;
    for (auto _ : state) {
        const Panel::Entering entering = p.enterMode();
        visits.add(state, entering);
        fewestThumbnails = std::min(fewestThumbnails, entering.thumbnails);
    }
    visits.report(state);
    // Of the first page's 13 images (every third of 40), how many drew at
    // once in the worst sample.
    state.counters["cached_thumbnails_first_frame"] = fewestThumbnails;
}

void BM_FirstVisit(benchmark::State& state) {
    Visits visits;
    for (auto _ : state) {
        state.PauseTiming();
        auto fresh = std::make_unique<Panel>(int(state.range(0)));
        // The mode's keyword typed at the root first: its search's rows,
        // from which on the list makes the features' rows ahead.
        fresh->publishDefaultRows();
        fresh->idle(idleBeforeFirstVisitMs);
        state.ResumeTiming();
        visits.add(state, fresh->enterMode());
        state.PauseTiming();
        QThreadPool::globalInstance()->waitForDone();
        fresh.reset();
        state.ResumeTiming();
    }
    visits.report(state);
}

void BM_DefaultRows(benchmark::State& state) {
    Panel& p = panel(95);
    p.publishDefaultRows();
    PublishSamples rows;
    for (auto _ : state) {
        const PublishTimes times = p.publishDefaultRows();
        state.SetIterationTime(times.wall / 1000);
        rows.add(times);
    }
    rows.report(state, "");
}

} // namespace

BENCHMARK(BM_FirstVisit)
    ->Arg(95)
    ->Arg(1000)
    ->UseManualTime()
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EnterMode)
    ->Arg(95)
    ->Arg(1000)
    ->UseManualTime()
    ->Iterations(samples)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DefaultRows)->UseManualTime()->Iterations(samples)->Unit(benchmark::kMillisecond);

int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QSG_RENDER_LOOP", "basic");
    qputenv("QT_QUICK_CONTROLS_STYLE", "Basic");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    made.reset();
    QThreadPool::globalInstance()->waitForDone();
    return 0;
}
