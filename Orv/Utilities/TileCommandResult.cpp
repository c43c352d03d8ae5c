// SPDX-License-Identifier: GPL-3.0-or-later
#include "Utilities/TileCommandResult.h"

#include "Core/Matching/FuzzyMatcher.h"
#include "Core/Matching/MatchTextCache.h"

namespace Orv {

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

// The prefixes are joined to the command id with no separator between them, so each must bring its
// own final dot: "a.b." and the command "c" give "a.b.c", while "a.b" would give "a.bc".
TileCommandResult::TileCommandResult(QString idPrefix, QString usagePrefix, CommandID commandID,
                                     QString displayTitle, std::optional<QString> displaySubtitle,
                                     QString systemImage, TileTint tint, QStringList keywords)
    : m_idPrefix(std::move(idPrefix))
    , m_usagePrefix(std::move(usagePrefix))
    , m_commandID(std::move(commandID))
    , m_displayTitle(std::move(displayTitle))
    , m_displaySubtitle(std::move(displaySubtitle))
    , m_systemImage(std::move(systemImage))
    , m_tint(tint)
    , m_keywords(std::move(keywords)) {}

QString TileCommandResult::id() const {
    // Built anew on each call from the two stored parts, so it stays the same for the life of the
    // row. It is unique only as long as no other row pairs this prefix with this command.
    return m_idPrefix + m_commandID.value;
}

QString TileCommandResult::title() const {
    return m_displayTitle;
}

std::optional<QString> TileCommandResult::subtitle() const {
    return m_displaySubtitle;
}

ResultIcon TileCommandResult::icon() const {
    return ResultIcon::tile(m_systemImage, m_tint);
}

CommandInvocation TileCommandResult::primaryInvocation() const {
    return {m_commandID, std::nullopt};
}

QString TileCommandResult::usageKey() const {
    return m_usagePrefix + m_commandID.value;
}

bool TileCommandResult::matchesTitleOrKeywords(const SearchQuery& query) const {
    // Passes the stored keywords alone. Adding the subtitle here, as the score below does, would
    // let rows be found by their description.
    return isStrongMatch(query.matchQuery(), MatchTextCache::forThisThread().get(m_displayTitle),
                         prepared(m_keywords));
}

double TileCommandResult::titleKeywordsAndSubtitleScore(const SearchQuery& query) const {
    // Works on a copy because the subtitle must count for this score only; appended to the member,
    // it would also change what `matchesTitleOrKeywords` finds.
    QStringList words = m_keywords;
    if (m_displaySubtitle)
        words.append(*m_displaySubtitle);
    return fuzzyScore(query.matchQuery(), MatchTextCache::forThisThread().get(m_displayTitle),
                      prepared(words));
}

} // namespace Orv
