// SPDX-License-Identifier: GPL-3.0-or-later
#include "Utilities/System/SystemActionResult.h"

#include "Core/Matching/FuzzyMatcher.h"
#include "Core/Matching/MatchTextCache.h"

namespace Orv {

using namespace Qt::StringLiterals;

namespace {

// The fixed texts of the rows come back in every search: the thread's cache
// keeps them prepared.
QList<MatchText> prepared(const QStringList& texts) {
    MatchTextCache& cache = MatchTextCache::forThisThread();
    QList<MatchText> result;
    result.reserve(texts.size());
    for (const QString& text : texts)
        result.append(cache.get(text));
    return result;
}

} // namespace

SystemActionResult::SystemActionResult(CommandID commandID, QString displayTitle,
                                       std::optional<QString> displaySubtitle, QString systemImage,
                                       TileTint tint, QStringList keywords)
    // The command id holds "orv.system." itself, so usage keys read
    // "orv.system.orv.system.sleep".
    : TileCommandResult(u"orv.system.row."_s, u"orv.system."_s, std::move(commandID),
                        std::move(displayTitle), std::move(displaySubtitle), std::move(systemImage),
                        tint, std::move(keywords)) {}

bool SystemActionResult::matches(const SearchQuery& query) const {
    return isStrongMatch(query.matchQuery(), MatchTextCache::forThisThread().get(displayTitle()),
                         prepared(keywords()));
}

QString SystemActionResult::typeName() const {
    return u"SystemActionResult"_s;
}

double SystemActionResult::score(const SearchQuery& query) const {
    QStringList words = keywords();
    if (displaySubtitle())
        words.append(*displaySubtitle());
    return fuzzyScore(query.matchQuery(), MatchTextCache::forThisThread().get(displayTitle()),
                      prepared(words));
}

} // namespace Orv
