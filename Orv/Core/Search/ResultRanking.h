// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Core/Search/RankedEntry.h"
#include "Core/Search/SearchQuery.h"
#include "Core/Search/UsageRecord.h"

#include <QDateTime>
#include <QHash>
#include <QString>

#include <optional>
#include <vector>

// How one search orders what it collected and where the selection lands.
// Pure functions; main thread (results are main-thread objects).

namespace Orv {

/// Result id → score, filled once per id during one search.
using ScoreCache = QHash<QString, double>;

/// The usage boost of `result` at `now`: 0 unless it ranks by usage and
/// `stats` holds a record of one use or more under its usage key; then
/// ln(count + 1), halved for every 7 days since the last use
/// (ln(count + 1) / (days / 7 + 1), a last use in the future counting as now).
double usageBoost(const SearchResult& result, const QHash<QString, UsageRecord>& stats,
                  const QDateTime& now);

/// `entries` ordered for display: those that rank last (`ranksLast`) after
/// all others; then higher score first (the entry's own, else from
/// `scoreCache`, else the result's score for `query`), then higher usage
/// boost, higher provider priority, lower position; entries equal in all
/// keep their order.
SearchResultList rankResults(const std::vector<RankedEntry>& entries, const ScoreCache& scoreCache,
                             const SearchQuery& query, const QHash<QString, UsageRecord>& stats,
                             const QDateTime& now);

/// The row to select in freshly ranked `results`: the first with
/// `previousSelectionID`, else the first that prefers selection, else 0.
int restoredSelection(const SearchResultList& results,
                      const std::optional<QString>& previousSelectionID);

} // namespace Orv
