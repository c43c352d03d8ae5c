// SPDX-License-Identifier: GPL-3.0-or-later
#include "Utilities/SystemActionResult.h"

#include "Core/Matching/FuzzyMatcher.h"
#include "Core/Matching/MatchTextCache.h"

namespace Orv {

using namespace Qt::StringLiterals;

namespace {

// The fixed texts of the rows come back in every search: the thread's cache
// keeps them prepared.
QList<MatchText> prepared(const QStringList& texts) {
    // Looked up once per call, since the cache belongs to the calling thread and every text goes
    // through the same one.
    MatchTextCache& cache = MatchTextCache::forThisThread();
    QList<MatchText> result;
    result.reserve(texts.size());
    for (const QString& text : texts)
        result.append(cache.get(text));
    return result;
}

} // namespace

// The keywords are stored as given: nothing here lowers their case, so the caller must pass them
// in lower case.
SystemActionResult::SystemActionResult(CommandID commandID, QString displayTitle,
                                       std::optional<QString> displaySubtitle, QString systemImage,
                                       TileTint tint, QStringList keywords)
    : m_commandID(std::move(commandID))
    , m_displayTitle(std::move(displayTitle))
    , m_displaySubtitle(std::move(displaySubtitle))
    , m_systemImage(std::move(systemImage))
    , m_tint(tint)
    , m_keywords(std::move(keywords)) {}

bool SystemActionResult::matches(const SearchQuery& query) const {
    // The subtitle is left out on purpose: `score` counts it, so a query that fits only the
    // subtitle can affect the score without making the row match here.
    return isStrongMatch(query.matchQuery(), MatchTextCache::forThisThread().get(m_displayTitle),
                         prepared(m_keywords));
}

QString SystemActionResult::typeName() const {
    return u"SystemActionResult"_s;
}

QString SystemActionResult::id() const {
    // Differs from `usageKey` only by the "row." part: for the command "orv.system.sleep" this
    // gives "orv.system.row.orv.system.sleep". Two rows running the same command would share both
    // strings.
    return u"orv.system.row."_s + m_commandID.value;
}

QString SystemActionResult::title() const {
    return m_displayTitle;
}

std::optional<QString> SystemActionResult::subtitle() const {
    return m_displaySubtitle;
}

ResultIcon SystemActionResult::icon() const {
    return ResultIcon::tile(m_systemImage, m_tint);
}

CommandInvocation SystemActionResult::primaryInvocation() const {
    return {m_commandID, std::nullopt};
}

QString SystemActionResult::usageKey() const {
    return u"orv.system."_s + m_commandID.value;
}

double SystemActionResult::score(const SearchQuery& query) const {
    // A copy, so that the subtitle added below never reaches `m_keywords`, which `matches` reads.
    // With no subtitle the copy just shares the stored list's data.
    QStringList keywords = m_keywords;
    if (m_displaySubtitle)
        keywords.append(*m_displaySubtitle);
    return fuzzyScore(query.matchQuery(), MatchTextCache::forThisThread().get(m_displayTitle),
                      prepared(keywords));
}

} // namespace Orv
