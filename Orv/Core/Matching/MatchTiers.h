// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Core/Matching/FuzzyMatcher.h"
#include "Core/Matching/MatchText.h"

#include <algorithm>

// The order in which the score tiers are tried, written once for every
// prepared form of a text: `MatchText` (FuzzyMatcher) and the rows of a
// `MatchIndex`. A text type gives `==`, `hasPrefix`, `hasWordWithPrefix`,
// `acronymHasPrefix` and `contains` for a variant type that gives
// `characterCount`; `mayHold(text, variant)` may answer false early when no
// tier can hold. Pure; any thread.

namespace Orv::MatchTiers {

/// The values of the tiers of one side of a match; keywords have no acronym
/// tier (0).
struct TierValues {
    double exact;
    double prefix;
    double wordPrefix;
    double acronym;
    double substring;
};

inline constexpr TierValues titleTiers{MatchTier::TitleExact, MatchTier::TitlePrefix,
                                       MatchTier::TitleWordPrefix, MatchTier::TitleAcronym,
                                       MatchTier::TitleSubstring};
inline constexpr TierValues keywordTiers{MatchTier::KeywordExact, MatchTier::KeywordPrefix,
                                         MatchTier::KeywordWordPrefix, MatchTier::None,
                                         MatchTier::KeywordSubstring};

/// A `MatchText` is checked tier by tier.
inline bool mayHold(const MatchText&, const MatchText&) {
    return true;
}

/// The first tier that holds, tried in order.
template <typename Text, typename Variant>
double tierOf(const Text& text, const Variant& variant, const TierValues& tiers) {
    if (!mayHold(text, variant))
        return MatchTier::None;
    if (text == variant)
        return tiers.exact;
    if (text.hasPrefix(variant))
        return tiers.prefix;
    if (text.hasWordWithPrefix(variant))
        return tiers.wordPrefix;
    if (tiers.acronym > MatchTier::None && variant.characterCount() >= 2 &&
        text.acronymHasPrefix(variant))
        return tiers.acronym;
    if (variant.characterCount() >= 3 && text.contains(variant))
        return tiers.substring;
    return MatchTier::None;
}

/// The best tier of `text` over the query's `variants`.
template <typename Text, typename Variants>
double bestOverVariants(const Variants& variants, const Text& text, const TierValues& tiers) {
    double best = MatchTier::None;
    for (const auto& variant : variants) {
        best = std::max(best, tierOf(text, variant, tiers));
        if (best == tiers.exact)
            break;
    }
    return best;
}

/// The score of a row: the best title tier, or, only when the title does not
/// match, the best keyword tier over `keywords` (each turned into a text by
/// `prepare`, one at a time, only once the title has not matched).
template <typename Text, typename Variants, typename Keywords, typename Prepare>
double rowScore(const Variants& variants, const Text& title, const Keywords& keywords,
                const Prepare& prepare) {
    if (variants.empty())
        return MatchTier::None;
    const double titleScore = bestOverVariants(variants, title, titleTiers);
    if (titleScore > MatchTier::None)
        return titleScore;
    double best = MatchTier::None;
    for (const auto& keyword : keywords)
        best = std::max(best, bestOverVariants(variants, prepare(keyword), keywordTiers));
    return best;
}

} // namespace Orv::MatchTiers
