// SPDX-License-Identifier: GPL-3.0-or-later
#include "Utilities/NetworkActionResult.h"

#include "Core/Matching/FuzzyMatcher.h"

namespace Orv {

// Holds one Wi-Fi row as values fixed at construction and answers the search from them. Id, usage
// key and action all derive from the command id, so two rows with the same command would share one
// identity. The subtitle counts in `score` but not in `matchesNetworkRow`.
NetworkActionResult::NetworkActionResult(CommandID commandID, QString displayTitle,
                                         std::optional<QString> displaySubtitle,
                                         QString systemImage, TileTint tint, QStringList keywords)
    : m_commandID(std::move(commandID))
    , m_displayTitle(std::move(displayTitle))
    , m_displaySubtitle(std::move(displaySubtitle))
    , m_systemImage(std::move(systemImage))
    , m_tint(tint)
    , m_keywords(std::move(keywords)) {}

QString NetworkActionResult::typeName() const {
    return QStringLiteral("NetworkActionResult");
}

// For the command "orv.network.toggleWiFi" this gives "orv.network.row.orv.network.toggleWiFi".
QString NetworkActionResult::id() const {
    return u"orv.network.row." + m_commandID.value;
}

QString NetworkActionResult::title() const {
    return m_displayTitle;
}

std::optional<QString> NetworkActionResult::subtitle() const {
    return m_displaySubtitle;
}

ResultIcon NetworkActionResult::icon() const {
    return ResultIcon::tile(m_systemImage, m_tint);
}

CommandInvocation NetworkActionResult::primaryInvocation() const {
    return {m_commandID, std::nullopt};
}

// Built without title or subtitle, so the key stays the same when the row's text changes with the
// Wi-Fi state.
QString NetworkActionResult::usageKey() const {
    return u"orv.network." + m_commandID.value;
}

double NetworkActionResult::score(const SearchQuery& query) const {
    // A local copy: the subtitle must not join the keywords that `matchesNetworkRow` reads.
    QStringList keywords = m_keywords;
    if (m_displaySubtitle)
        keywords.append(*m_displaySubtitle);
    return fuzzyScore(query.raw().trimmed().toLower(), m_displayTitle, keywords);
}

bool matchesNetworkRow(const NetworkActionResult& row, const QString& query) {
    return isStrongMatch(query, row.title(), row.keywords());
}

} // namespace Orv
