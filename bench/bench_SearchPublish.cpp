// SPDX-License-Identifier: GPL-3.0-or-later
// The cost of one publish of the search model: every collected entry scored
// from the search's score cache, its usage boost worked out, the entries
// ranked, and the selection restored to the row selected before. Runs for
// 100, 1,000 and 10,000 collected results and fits the growth to n log n.

#include "Core/Matching/FuzzyMatcher.h"
#include "Core/Search/ResultRanking.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <array>
#include <benchmark/benchmark.h>
#include <memory>
#include <random>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// A row with a fixed identity; its score comes from the cache, never from here.
class BenchResult : public Orv::SearchResult {
public:
    explicit BenchResult(QString id)
        : m_id(std::move(id)) {}

    QString id() const override { return m_id; }
    QString title() const override { return m_id; }
    std::optional<QString> subtitle() const override { return std::nullopt; }
    Orv::ResultIcon icon() const override { return {}; }
    Orv::CommandInvocation primaryInvocation() const override { return {"orv.bench.open", {}}; }
    double score(const Orv::SearchQuery&) const override { return 0; }

private:
    QString m_id;
};

// What a root search over n results has collected when it publishes: rows of
// 17 providers, scores of the matcher's tiers (so many ties), one row in ten
// used before, and a selection somewhere in the middle.
struct Collected {
    std::vector<Orv::RankedEntry> entries;
    Orv::ScoreCache scoreCache;
    QHash<QString, Orv::UsageRecord> stats;
    QString selectedID;
};

Collected collect(qsizetype count, const QDateTime& now) {
    using namespace Orv::MatchTier;
    static constexpr std::array tiers = {TitleExact,    TitlePrefix,       TitleWordPrefix,
                                         TitleAcronym,  TitleSubstring,    KeywordExact,
                                         KeywordPrefix, KeywordWordPrefix, KeywordSubstring};
    static constexpr std::array<int, 17> priorities = {0,  100, 30, 35, 34, 33, 35, 32, 36,
                                                       33, 38,  37, 37, 40, 60, 35, 34};
    std::mt19937 random(20260101);
    Collected collected;
    collected.entries.reserve(size_t(count));
    const qsizetype perProvider = count / qsizetype(priorities.size()) + 1;
    for (qsizetype index = 0; index < count; ++index) {
        const QString id = u"orv.bench.row."_s + QString::number(index);
        const auto provider = size_t(index / perProvider);
        collected.entries.push_back(
            {priorities.at(provider), int(index % perProvider), std::make_shared<BenchResult>(id)});
        collected.scoreCache.insert(id, tiers.at(random() % tiers.size()));
        if (random() % 10 == 0)
            collected.stats.insert(
                id, {qint64(1 + random() % 20), now.addSecs(-qint64(random() % (30 * 86400)))});
    }
    collected.selectedID = collected.entries.at(size_t(count / 2)).result->id();
    return collected;
}

void BM_PublishResults(benchmark::State& state) {
    const QDateTime now(QDate(2026, 1, 1), QTime(9, 0), Qt::UTC);
    const Collected collected = collect(state.range(0), now);
    const Orv::SearchQuery query(u"re"_s);
    for (auto _ : state) {
        const Orv::SearchResultList ranked =
            Orv::rankResults(collected.entries, collected.scoreCache, query, collected.stats, now);
        benchmark::DoNotOptimize(Orv::restoredSelection(ranked, collected.selectedID));
    }
    state.SetComplexityN(state.range(0));
}

} // namespace

BENCHMARK(BM_PublishResults)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMicrosecond)
    ->Complexity(benchmark::oNLogN);

BENCHMARK_MAIN();
