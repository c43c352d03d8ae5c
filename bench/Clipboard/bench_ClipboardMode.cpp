// SPDX-License-Identifier: GPL-3.0-or-later
// Typing in the Clipboard mode over a full history: 1,000 entries, 50 of
// them texts of 1 MB, a quarter images, some files. Each case types
// "lorem ipsum dolor" one character at a time, as the search model asks the
// provider, and reports per query ("query_p50_us", "query_p95_us",
// "query_max_us") the time from the provider's call until its list is back
// on the main thread, and the longest stretch the main thread worked for it
// without turning: the call up to its wait, or one turn of the main loop
// (the events it handled, the resumption that hands the list back among
// them), in wall time ("main_busy_max_us", which counts the thread's being
// preempted) and in the thread's CPU time ("main_busy_cpu_max_us"), with the
// 95th percentile of those stretches ("main_busy_p95_us",
// "main_busy_cpu_p95_us").
//
// Warm: the mode was entered first, which folds the texts on a worker ahead
// of the first letter. Cold: the first letter pays that folding. Listing:
// the provider's own work per letter on one thread, without the hand-over
// to the worker and back. Floor: a plain QString::contains loop over the
// same texts folded beforehand, on one thread, for the same queries.

#include "Clipboard/History/ClipboardStore.h"
#include "Clipboard/Search/ClipboardSearchProvider.h"
#include "Clipboard/Search/ClipboardSearchTexts.h"
#include "Core/Async/Clock.h"
#include "Core/Storage/JsonFileStore.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QCoro/QCoroTask>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <benchmark/benchmark.h>
#include <ctime>
#include <vector>

using Orv::ClipboardEntry;
using Orv::ClipboardSearchProvider;
using Orv::ClipboardSearchTexts;
using Orv::ClipboardStore;
using namespace Qt::StringLiterals;

namespace {

constexpr int historySize = 1000;
constexpr int largeTexts = 50;
constexpr qsizetype largeTextSize = 1024 * 1024;
const QString typedQuery = u"lorem ipsum dolor"_s;

// About 1 MB of words in mixed case, none of them the typed ones.
QString largeText(QRandomGenerator& random) {
    static const QStringList words{u"Alpha"_s, u"beta"_s, u"GAMMA"_s, u"delta"_s, u"épsilon"_s,
                                   u"zeta"_s,  u"Ēta"_s,  u"theta"_s, u"iota"_s,  u"kappa"_s};
    QString text;
    text.reserve(largeTextSize + 16);
    while (text.size() < largeTextSize) {
        text += words.at(random.bounded(words.size()));
        text += random.bounded(12) == 0 ? u'\n' : u' ';
    }
    return text;
}

// Newest first, a minute apart: every 20th a 1 MB text, every 4th an image,
// every 10th a file, the rest short texts, some of which match.
QList<ClipboardEntry> makeHistory() {
    QRandomGenerator random(7);
    const QDateTime newest = QDateTime::currentDateTimeUtc().addDays(-1);
    QList<ClipboardEntry> history;
    for (int i = 0; i < historySize; ++i) {
        ClipboardEntry entry{QUuid::createUuid(), ClipboardEntry::Kind::Text, std::nullopt,
                             std::nullopt,        newest.addSecs(-60 * i),    i % 97 == 0};
        if (i % (historySize / largeTexts) == 10) {
            entry.text = largeText(random);
        } else if (i % 4 == 1) {
            entry.kind = ClipboardEntry::Kind::Image;
            entry.imageRelativePath = QUuid::createUuid().toString(QUuid::WithoutBraces) + u".png";
        } else if (i % 10 == 2) {
            entry.kind = ClipboardEntry::Kind::FileURL;
            entry.text = u"/home/user/Documents/report %1.pdf"_s.arg(i);
        } else {
            entry.text = i % 3 == 0 ? u"Lorem Ipsum Dolor sit amet %1"_s.arg(i)
                                    : u"copied text number %1"_s.arg(i);
        }
        history.append(std::move(entry));
    }
    return history;
}

// A store in a folder of its own, holding the history.
struct FullHistory {
    FullHistory() {
        qputenv("XDG_DATA_HOME", QFile::encodeName(root.path()));
        QDeadlineTimer deadline(60000);
        while (store->isLoading() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        const QList<ClipboardEntry> history = makeHistory();
        for (auto it = history.crbegin(); it != history.crend(); ++it)
            store->add(*it);
    }
    ~FullHistory() {
        store.reset();
        Orv::JsonFileStore::flushAllAndWait();
        qunsetenv("XDG_DATA_HOME");
    }

    QTemporaryDir root;
    std::unique_ptr<ClipboardStore> store = std::make_unique<ClipboardStore>(Orv::Clock::system());
};

// Made on first use, gone before the application object.
std::unique_ptr<FullHistory> g_history;

FullHistory& history() {
    if (!g_history)
        g_history = std::make_unique<FullHistory>();
    return *g_history;
}

qint64 threadCpuNs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

// The value at `fraction` (0.5 the median) of sorted `values`, in µs.
double percentileUs(const std::vector<qint64>& values, double fraction) {
    const size_t index = std::min(values.size() - 1, size_t(fraction * double(values.size())));
    return double(values[index]) / 1000.0;
}

// A stretch of main-thread work, in wall and in the thread's CPU time.
struct Stretch {
    qint64 wallNs = 0;
    qint64 cpuNs = 0;
};

// The latencies and main-thread stretches of all queries of a case.
struct QueryTimes {
    std::vector<qint64> latencyNs;
    std::vector<qint64> busyWallNs;
    std::vector<qint64> busyCpuNs;

    void addStretch(const Stretch& stretch) {
        if (stretch.wallNs == 0 && stretch.cpuNs == 0)
            return;
        busyWallNs.push_back(stretch.wallNs);
        busyCpuNs.push_back(stretch.cpuNs);
    }

    void report(benchmark::State& state) {
        if (latencyNs.empty())
            return;
        for (auto* values : {&latencyNs, &busyWallNs, &busyCpuNs})
            std::sort(values->begin(), values->end());
        state.counters["query_p50_us"] = percentileUs(latencyNs, 0.5);
        state.counters["query_p95_us"] = percentileUs(latencyNs, 0.95);
        state.counters["query_max_us"] = double(latencyNs.back()) / 1000.0;
        if (busyWallNs.empty())
            return;
        state.counters["main_busy_p95_us"] = percentileUs(busyWallNs, 0.95);
        state.counters["main_busy_max_us"] = double(busyWallNs.back()) / 1000.0;
        state.counters["main_busy_cpu_p95_us"] = percentileUs(busyCpuNs, 0.95);
        state.counters["main_busy_cpu_max_us"] = double(busyCpuNs.back()) / 1000.0;
    }
};

// The main thread's application: while a query is timed, every event it
// handles is timed, and the events of one turn of the loop (up to the
// dispatcher's going to wait) add up to one stretch.
class TimingApplication : public QCoreApplication {
public:
    using QCoreApplication::QCoreApplication;

    // Starts adding the turns' stretches to `times`; null stops.
    void record(QueryTimes* times) {
        endTurn();
        m_times = times;
    }

    // The loop goes to wait: the turn so far is one stretch.
    void endTurn() {
        if (m_times)
            m_times->addStretch(m_turn);
        m_turn = {};
    }

    bool notify(QObject* receiver, QEvent* event) override {
        if (!m_times || m_depth > 0)
            return QCoreApplication::notify(receiver, event);
        ++m_depth;
        QElapsedTimer wall;
        wall.start();
        const qint64 cpu = threadCpuNs();
        const bool handled = QCoreApplication::notify(receiver, event);
        m_turn.cpuNs += threadCpuNs() - cpu;
        m_turn.wallNs += wall.nsecsElapsed();
        --m_depth;
        return handled;
    }

private:
    QueryTimes* m_times = nullptr;
    Stretch m_turn;
    int m_depth = 0;
};

TimingApplication& application() {
    return *static_cast<TimingApplication*>(QCoreApplication::instance());
}

// One query: the provider's call, then the main loop until the list is back.
void timeQuery(ClipboardSearchProvider& provider, const QString& text, QueryTimes& times) {
    QEventLoop loop;
    const auto blocking =
        QObject::connect(QAbstractEventDispatcher::instance(),
                         &QAbstractEventDispatcher::aboutToBlock, [] { application().endTurn(); });
    bool done = false;
    qsizetype listed = 0;
    QElapsedTimer latency;
    latency.start();
    const qint64 callCpu = threadCpuNs();
    auto search = [&]() -> QCoro::Task<> {
        const Orv::SearchResultList results =
            co_await provider.search(Orv::SearchQuery(text, provider.mode()));
        listed = results.size();
        done = true;
        loop.quit();
    };
    QCoro::Task<> running = search();
    times.addStretch({latency.nsecsElapsed(), threadCpuNs() - callCpu});
    application().record(&times);
    if (!done)
        loop.exec();
    application().record(nullptr);
    times.latencyNs.push_back(latency.nsecsElapsed());
    benchmark::DoNotOptimize(listed);
    QObject::disconnect(blocking);
}

// Waits until the pool's threads are done, and keeps them: waitForDone()
// would end them, and the first letter would start a thread, which the
// launcher's does not (entering the mode just ran the folding on one).
void waitForIdlePool() {
    while (QThreadPool::globalInstance()->activeThreadCount() > 0)
        QThread::msleep(1);
}

void typeQuery(ClipboardSearchProvider& provider, QueryTimes& times) {
    for (qsizetype length = 1; length <= typedQuery.size(); ++length)
        timeQuery(provider, typedQuery.left(length), times);
}

void BM_TypingWarm(benchmark::State& state) {
    ClipboardStore& store = *history().store;
    QueryTimes times;
    for (auto _ : state) {
        state.PauseTiming();
        ClipboardSearchProvider provider(store);
        QCoro::waitFor(provider.didEnterMode(provider.mode()));
        waitForIdlePool();
        state.ResumeTiming();
        typeQuery(provider, times);
    }
    times.report(state);
}

void BM_TypingCold(benchmark::State& state) {
    ClipboardStore& store = *history().store;
    QueryTimes times;
    for (auto _ : state) {
        ClipboardSearchProvider provider(store);
        typeQuery(provider, times);
    }
    times.report(state);
}

// The empty query as the mode opens: the first page of 40.
void BM_EmptyQuery(benchmark::State& state) {
    ClipboardStore& store = *history().store;
    ClipboardSearchProvider provider(store);
    QueryTimes times;
    for (auto _ : state)
        timeQuery(provider, QString(), times);
    times.report(state);
}

// The provider's own work per letter, on one thread, without the hand-over
// to and from the worker: the listing as the mode's search runs it, the
// texts folded beforehand as entering the mode does.
void BM_ListingWarm(benchmark::State& state) {
    const QList<ClipboardEntry> entries = history().store->entries();
    QueryTimes times;
    for (auto _ : state) {
        state.PauseTiming();
        ClipboardSearchTexts texts;
        for (const ClipboardEntry& entry : entries) {
            (void)texts.foldedText(entry);
            (void)texts.title(entry);
        }
        state.ResumeTiming();
        for (qsizetype length = 1; length <= typedQuery.size(); ++length) {
            QElapsedTimer latency;
            latency.start();
            benchmark::DoNotOptimize(
                ClipboardSearchProvider::listEntries(entries, typedQuery.left(length).trimmed(),
                                                     ClipboardSearchProvider::pageSize, texts));
            times.latencyNs.push_back(latency.nsecsElapsed());
        }
    }
    times.report(state);
}

void BM_ContainsFloor(benchmark::State& state) {
    std::vector<QString> folded;
    for (const ClipboardEntry& entry : history().store->entries())
        if (entry.text)
            folded.push_back(ClipboardSearchTexts::fold(*entry.text));
    QueryTimes times;
    for (auto _ : state) {
        for (qsizetype length = 1; length <= typedQuery.size(); ++length) {
            QElapsedTimer latency;
            latency.start();
            const QString needle = ClipboardSearchTexts::fold(typedQuery.left(length));
            int matches = 0;
            for (const QString& text : folded)
                matches += text.contains(needle) ? 1 : 0;
            benchmark::DoNotOptimize(matches);
            times.latencyNs.push_back(latency.nsecsElapsed());
        }
    }
    times.report(state);
}

BENCHMARK(BM_TypingWarm)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_TypingCold)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_EmptyQuery)->Unit(benchmark::kMicrosecond)->Iterations(200);
BENCHMARK(BM_ListingWarm)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_ContainsFloor)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

int main(int argc, char** argv) {
    TimingApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_history.reset();
    return 0;
}
