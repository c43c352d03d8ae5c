// SPDX-License-Identifier: GPL-3.0-or-later
#include "Utilities/Apps/AppSearchMerge.h"

#include "Core/Matching/FuzzyMatcher.h"
#include "Core/Matching/MatchQuery.h"
#include "Core/Matching/MatchTextCache.h"
#include "Utilities/Apps/AppIndexOrder.h"

#include <QHash>

#include <algorithm>

namespace Orv {

namespace {

// Merges running and installed applications through a hash from merge key to position in the
// merged list, and raises name scores by level of match. Running entries go in first, so an
// installed entry whose key is already taken is skipped. `boostedAppScore` works out the fuzzy
// score and leaves the raise to `boostAppScore`, which also serves callers that have a score
// already.
QString mergeKey(const AppEntry& entry) {
    return entry.bundleIdentifier ? *entry.bundleIdentifier : entry.name.toLower();
}

} // namespace

bool isRunningEntry(const AppEntry& entry) {
    return entry.kind.kind() == AppKind::Case::running;
}

QList<AppEntry> mergeRunningAndInstalledApps(const QList<AppEntry>& running,
                                             const QList<AppEntry>& installed) {
    // Keys in first-seen order, so the stable sort below sees one fixed order.
    QHash<QString, qsizetype> slots;
    QList<AppEntry> merged;
    merged.reserve(running.size() + installed.size());
    for (const AppEntry& entry : running) {
        const QString key = mergeKey(entry);
        const auto slot = slots.constFind(key);
        if (slot != slots.cend()) {
            // Replaced in place: the later entry takes over the earlier one's position, so the
            // positions stored in `slots` stay right.
            merged[*slot] = entry;
            continue;
        }
        slots.insert(key, merged.size());
        merged.append(entry);
    }
    for (const AppEntry& entry : installed) {
        const QString key = mergeKey(entry);
        if (slots.contains(key))
            continue;
        slots.insert(key, merged.size());
        merged.append(entry);
    }
    return sortAppEntries(std::move(merged));
}

double boostedAppScore(const AppEntry& entry, QStringView query) {
    const MatchQuery prepared(query);
    return boostAppScore(entry,
                         fuzzyScore(prepared, MatchTextCache::forThisThread().get(entry.name)));
}

double boostAppScore(const AppEntry& entry, double score) {
    // No match gets no raise, so running alone never brings an application into the results.
    if (score <= 0)
        return 0;
    // The tiers are lower bounds, so the exact one is tested first. At equal scores a running
    // application leads by 100 (220 - 120), 90 (170 - 80) or 40.
    if (isRunningEntry(entry)) {
        if (score >= MatchTier::TitleExact)
            return score + 220;
        if (score >= MatchTier::TitlePrefix)
            return score + 170;
        return score + 40;
    }
    if (score >= MatchTier::TitleExact)
        return score + 120;
    if (score >= MatchTier::TitlePrefix)
        return score + 80;
    return score;
}

} // namespace Orv
