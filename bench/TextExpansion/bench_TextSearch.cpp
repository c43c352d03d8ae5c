// SPDX-License-Identifier: GPL-3.0-or-later
// The snippet and quicklink providers per keystroke: 1,000 snippets and 200
// quicklinks, 200 queries typed one character at a time (snippet names and
// triggers, quicklink keywords with a query after them and names), each
// timed from the search to the scores of every row it returned, as the
// search model asks them. Beside them the floor: the landed `fuzzyScore`
// alone, called for every snippet's name and subtitle (the calls scoring
// would make if every snippet matched). Reports the 50th and 95th
// percentiles and the maximum in milliseconds.

#include "Core/Matching/FuzzyMatcher.h"
#include "Core/Matching/MatchTextCache.h"
#include "TextExpansion/Quicklinks/QuicklinkStore.h"
#include "TextExpansion/Quicklinks/QuicklinksProvider.h"
#include "TextExpansion/Snippets/SnippetResult.h"
#include "TextExpansion/Snippets/SnippetStore.h"
#include "TextExpansion/Snippets/SnippetsProvider.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <benchmark/benchmark.h>
#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

const QStringList words = {u"Email"_s,  u"Signature"_s, u"Address"_s,  u"Meeting"_s, u"Invoice"_s,
                           u"Reply"_s,  u"Thanks"_s,    u"Schedule"_s, u"Report"_s,  u"Greeting"_s,
                           u"Follow"_s, u"Notes"_s,     u"Café"_s,     u"Summary"_s, u"Review"_s};

void fill(Orv::SnippetStore& snippets, Orv::QuicklinkStore& links) {
    for (int i = 0; i < 1000; ++i) {
        const QString name = words[i % words.size()] + u' ' + words[(i / 7) % words.size()] + u' ' +
                             QString::number(i);
        const QString paragraph =
            u"Dear {clipboard},\nthank you for the note about "_s + name + u".\nBest,\nVek\n"_s;
        const QString body = paragraph.repeated(1 + i % 3);
        snippets.add({QUuid::createUuid(), name,
                      u";"_s + words[i % words.size()].toLower().left(3) + QString::number(i),
                      body});
    }
    for (int i = 0; i < 200; ++i) {
        links.add(
            {QUuid::createUuid(), words[i % words.size()] + u" Search "_s + QString::number(i),
             u"k"_s + QString::number(i), u"https://example.org/search?q={argument}"_s, u"link"_s});
    }
}

// 200 queries, each a prefix of a typed phrase one character longer than the
// one before; a new phrase starts over from its first character.
QStringList typedQueries() {
    const QStringList phrases = {u"signature"_s,   u";ema12"_s,  u"k17 open source"_s,
                                 u"meeting sch"_s, u"café"_s,    u"invoice search"_s,
                                 u"k3 日本"_s,     u"thanks 4"_s};
    QStringList queries;
    for (int phrase = 0; queries.size() < 200; ++phrase) {
        const QString& text = phrases[phrase % phrases.size()];
        for (qsizetype length = 1; length <= text.size() && queries.size() < 200; ++length)
            queries.append(text.left(length));
    }
    return queries;
}

// The search of `provider` and the score of each row, as one keystroke asks
// them; completes without waiting, as both providers never suspend.
QCoro::Task<> searchAndScore(Orv::SearchProvider& provider, Orv::SearchQuery query, double& sink) {
    const Orv::SearchResultList results = co_await provider.search(query);
    for (const auto& result : results)
        sink += result->score(query);
}

void report(benchmark::State& state, std::vector<double> milliseconds) {
    std::sort(milliseconds.begin(), milliseconds.end());
    const auto at = [&](double fraction) {
        return milliseconds[std::min(milliseconds.size() - 1,
                                     size_t(fraction * double(milliseconds.size())))];
    };
    state.counters["p50_ms"] = at(0.50);
    state.counters["p95_ms"] = at(0.95);
    state.counters["max_ms"] = milliseconds.back();
}

// Times `keystroke` for every typed query.
void timeKeystrokes(benchmark::State& state,
                    const std::function<void(const Orv::SearchQuery&)>& keystroke) {
    const QStringList queries = typedQueries();
    std::vector<double> milliseconds;
    for (auto _ : state) {
        milliseconds.clear();
        for (const QString& typed : queries) {
            QElapsedTimer timer;
            timer.start();
            // The model builds the query, with its matcher variants, once a keystroke.
            const Orv::SearchQuery query(typed);
            keystroke(query);
            milliseconds.push_back(double(timer.nsecsElapsed()) / 1e6);
        }
    }
    report(state, std::move(milliseconds));
}

// An empty snippets file, so the store starts without its defaults.
QString emptySnippetsFile(const QTemporaryDir& folder) {
    const QString path = folder.filePath(u"snippets.json"_s);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write("[]") != 2)
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

struct Stores {
    QTemporaryDir folder;
    Orv::SnippetStore snippets{emptySnippetsFile(folder)};
    Orv::QuicklinkStore links{folder.filePath(u"quicklinks.json"_s)};
    Stores() { fill(snippets, links); }
    // Their last writes land before the folder goes.
    ~Stores() { Orv::JsonFileStore::flushAllAndWait(); }
};

// Times the provider `makeProvider` makes over the stores.
template <typename MakeProvider>
void timeProvider(benchmark::State& state, MakeProvider makeProvider) {
    Stores stores;
    const auto provider = makeProvider(stores);
    double sink = 0;
    timeKeystrokes(state, [&](const Orv::SearchQuery& query) {
        auto task = searchAndScore(*provider, query, sink);
    });
    benchmark::DoNotOptimize(sink);
}

void BM_SnippetsProvider(benchmark::State& state) {
    timeProvider(state, [](Stores& stores) {
        return std::make_unique<Orv::SnippetsProvider>(stores.snippets);
    });
}

void BM_QuicklinksProvider(benchmark::State& state) {
    timeProvider(state, [](Stores& stores) {
        return std::make_unique<Orv::QuicklinksProvider>(stores.links);
    });
}

void BM_FuzzyScoreFloor(benchmark::State& state) {
    Stores stores;
    QList<std::pair<QString, QString>> texts;
    for (const Orv::Snippet& snippet : stores.snippets.snippets())
        texts.append({snippet.name, *Orv::SnippetResult(snippet).subtitle()});
    double sink = 0;
    timeKeystrokes(state, [&](const Orv::SearchQuery& query) {
        Orv::MatchTextCache& cache = Orv::MatchTextCache::forThisThread();
        for (const auto& [title, subtitle] : texts)
            sink += Orv::fuzzyScore(query.matchQuery(), cache.get(title),
                                    QList<Orv::MatchText>{cache.get(subtitle)});
    });
    benchmark::DoNotOptimize(sink);
}

} // namespace

BENCHMARK(BM_SnippetsProvider)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_QuicklinksProvider)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_FuzzyScoreFloor)->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
