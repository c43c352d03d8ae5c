// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Core/Search/SearchResult.h"

#include <memory>
#include <optional>
#include <utility>

namespace Orv {

/// One result a search kept, with what breaks ties between equal scores.
/// Plain value; main thread.
struct RankedEntry {
    RankedEntry() = default;
    /// An entry whose score, when not given, the ranking works out.
    RankedEntry(int priority, int index, std::shared_ptr<const SearchResult> ranked,
                std::optional<double> knownScore = std::nullopt)
        : providerPriority(priority)
        , position(index)
        , result(std::move(ranked))
        , score(knownScore) {}

    /// The priority of the provider that returned the result; the alias row
    /// has the largest integer.
    int providerPriority = 0;
    /// The result's index in its provider's list; the alias row has -1.
    int position = 0;
    /// The result.
    std::shared_ptr<const SearchResult> result;
    /// The result's score for the search, once worked out; the ranking then
    /// looks nothing up.
    std::optional<double> score;
};

} // namespace Orv
