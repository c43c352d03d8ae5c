// SPDX-License-Identifier: GPL-3.0-or-later
#include "Utilities/Network/NetworkActionResult.h"

#include "Core/Matching/FuzzyMatcher.h"
#include "Core/Search/DefaultRowData.h"

namespace Orv {

// Makes a Wi-Fi row from the general tile row, adding a badge and its own scoring. Being offered
// and being ranked are separate steps: `matchesNetworkRow` looks at title and keywords, while
// `score` weighs the subtitle too.
NetworkActionResult::NetworkActionResult(CommandID commandID, QString displayTitle,
                                         std::optional<QString> displaySubtitle,
                                         QString systemImage, TileTint tint, QStringList keywords)
    // The command id holds "orv.network." itself, so usage keys read
    // "orv.network.orv.network.…".
    : TileCommandResult(QStringLiteral("orv.network.row."), QStringLiteral("orv.network."),
                        std::move(commandID), std::move(displayTitle), std::move(displaySubtitle),
                        std::move(systemImage), tint, std::move(keywords)) {}

QVariant NetworkActionResult::rowData() const {
    return DefaultRowData::withBadge(QStringLiteral("Network"));
}

double NetworkActionResult::score(const SearchQuery& query) const {
    // A copy, so adding the subtitle leaves the row's own keywords, and with them the matching,
    // unchanged.
    QStringList words = keywords();
    if (displaySubtitle())
        words.append(*displaySubtitle());
    // The raw query is normalised here, whereas `matchesNetworkRow` relies on its caller for that.
    return fuzzyScore(query.raw().trimmed().toLower(), displayTitle(), words);
}

bool matchesNetworkRow(const NetworkActionResult& row, const QString& query) {
    return isStrongMatch(query, row.title(), row.keywords());
}

} // namespace Orv
