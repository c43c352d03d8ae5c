// SPDX-License-Identifier: GPL-3.0-or-later
#include "Core/Search/ResultRanking.h"

#include <algorithm>
#include <cmath>

namespace Orv {

namespace {

// The keys of one entry, worked out once so that sorting calls nothing virtual.
struct RankKey {
    bool last;
    double score;
    double boost;
    int providerPriority;
    int position;
    // Place in `entries`, which leads back to the result once the keys are sorted.
    qsizetype index;
};

bool ranksBefore(const RankKey& a, const RankKey& b) {
    // When only one of the two ranks last, the other goes first, however low its score.
    if (a.last != b.last)
        return b.last;
    if (a.score != b.score)
        return a.score > b.score;
    if (a.boost != b.boost)
        return a.boost > b.boost;
    if (a.providerPriority != b.providerPriority)
        return a.providerPriority > b.providerPriority;
    // Equal keys answer false both ways, as the sort requires.
    return a.position < b.position;
}

constexpr double secondsPerDay = 86400;
constexpr double halfLifeDays = 7;

} // namespace

double usageBoost(const SearchResult& result, const QHash<QString, UsageRecord>& stats,
                  const QDateTime& now) {
    if (!result.ranksByUsage() || stats.isEmpty())
        return 0;
    const auto record = stats.constFind(result.usageKey());
    if (record == stats.cend() || record->count < 1)
        return 0;
    // Negative when the last use lies after `now`; the clamp below then keeps the divisor at 1.
    const double days = record->lastUsed.msecsTo(now) / 1000.0 / secondsPerDay;
    // The divisor grows linearly with age: three uses give ln 4 ≈ 1.39 today, half of that (0.69)
    // after 7 days and a third (0.46) after 14.
    return std::log(static_cast<double>(record->count) + 1) /
           (std::max(days, 0.0) / halfLifeDays + 1);
}

SearchResultList rankResults(const std::vector<RankedEntry>& entries, const ScoreCache& scoreCache,
                             const SearchQuery& query, const QHash<QString, UsageRecord>& stats,
                             const QDateTime& now) {
    std::vector<RankKey> keys;
    keys.reserve(entries.size());
    for (qsizetype index = 0; index < qsizetype(entries.size()); ++index) {
        const SearchResult& result = *entries[index].result;
        double score = 0;
        if (entries[index].score) {
            score = *entries[index].score;
        } else {
            // Reached by entries pushed without a score, such as the alias row; a miss asks the
            // result and leaves the cache unfilled.
            const auto cached = scoreCache.constFind(result.id());
            score = cached != scoreCache.cend() ? *cached : result.score(query);
        }
        // Values follow the field order of `RankKey`; swapping the two doubles or the two ints
        // would still compile.
        keys.push_back({result.ranksLast(), score, usageBoost(result, stats, now),
                        entries[index].providerPriority, entries[index].position, index});
    }
    std::stable_sort(keys.begin(), keys.end(), ranksBefore);

    // Shares the results and leaves `entries` as they were, since a search ranks the same vector
    // again when more lists arrive.
    SearchResultList ranked;
    ranked.reserve(qsizetype(keys.size()));
    for (const RankKey& key : keys)
        ranked.append(entries[key.index].result);
    return ranked;
}

int restoredSelection(const SearchResultList& results,
                      const std::optional<QString>& previousSelectionID) {
    if (previousSelectionID) {
        // Matches by id, not by pointer, so a row built anew by a later search is found again; of
        // rows sharing an id the highest ranked wins.
        const auto previous = std::find_if(results.cbegin(), results.cend(), [&](const auto& r) {
            return r->id() == *previousSelectionID;
        });
        if (previous != results.cend())
            return int(previous - results.cbegin());
    }
    const auto preferred = std::find_if(results.cbegin(), results.cend(),
                                        [](const auto& r) { return r->prefersSelection(); });
    // Also 0 for an empty list, so callers must check the range before using it as an index.
    return preferred != results.cend() ? int(preferred - results.cbegin()) : 0;
}

} // namespace Orv
