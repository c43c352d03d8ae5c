// SPDX-License-Identifier: GPL-3.0-or-later
#include "Core/Search/SearchResult.h"

#include "Core/Matching/FuzzyMatcher.h"
#include "Core/Matching/MatchTextCache.h"

namespace Orv {

using namespace Qt::StringLiterals;

SearchResult::~SearchResult() = default;

QString SearchResult::primaryActionTitle() const {
    return mode() ? u"Enter Mode"_s : u"Open"_s;
}

QList<ResultAction> SearchResult::actions() const {
    return {};
}

std::optional<QString> SearchResult::rendererKey() const {
    return std::nullopt;
}

std::optional<LauncherMode> SearchResult::mode() const {
    return std::nullopt;
}

bool SearchResult::submitsQuery() const {
    return false;
}

bool SearchResult::keepsPanelOpen() const {
    return false;
}

QVariant SearchResult::rowData() const {
    return {};
}

QString SearchResult::usageKey() const {
    return id();
}

bool SearchResult::prefersSelection() const {
    return false;
}

bool SearchResult::ranksByUsage() const {
    return true;
}

bool SearchResult::ranksLast() const {
    return false;
}

std::optional<QString> SearchResult::confirmationToast() const {
    return std::nullopt;
}

double SearchResult::titleAndSubtitleScore(const SearchQuery& query) const {
    // A blank query matches nothing: no text need be prepared (nor crowd the
    // cache) for the full lists shown before anything is typed.
    if (query.matchQuery().isEmpty())
        return MatchTier::None;
    // Providers build fresh results for every search, mostly with the texts
    // of the search before: the cache keeps those normalised.
    MatchTextCache& cache = MatchTextCache::forThisThread();
    QList<MatchText> keywords;
    if (const std::optional<QString> keyword = subtitle())
        keywords.append(cache.get(*keyword));
    return titleAndSubtitleScore(query, cache.get(title()), keywords);
}

double SearchResult::titleAndSubtitleScore(const SearchQuery& query, const MatchText& title,
                                           const QList<MatchText>& keywords) {
    if (query.matchQuery().isEmpty())
        return MatchTier::None;
    return fuzzyScore(query.matchQuery(), title, keywords);
}

} // namespace Orv
