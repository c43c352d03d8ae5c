// SPDX-License-Identifier: GPL-3.0-or-later
#include "Utilities/System/SystemActionResult.h"

#include "Core/Search/DefaultRowData.h"

namespace Orv {

using namespace Qt::StringLiterals;

// Sets up a system command's row by handing its fixed prefixes and tile data to
// `TileCommandResult`, which also does the matching and scoring. Finding a row takes two steps:
// `matches` decides whether it appears, and `score` ranks it.
SystemActionResult::SystemActionResult(CommandID commandID, QString displayTitle,
                                       std::optional<QString> displaySubtitle, QString systemImage,
                                       TileTint tint, QStringList keywords)
    // The command id holds "orv.system." itself, so usage keys read
    // "orv.system.orv.system.sleep".
    : TileCommandResult(u"orv.system.row."_s, u"orv.system."_s, std::move(commandID),
                        std::move(displayTitle), std::move(displaySubtitle), std::move(systemImage),
                        tint, std::move(keywords)) {}

bool SystemActionResult::matches(const SearchQuery& query) const {
    return matchesTitleOrKeywords(query);
}

QVariant SystemActionResult::rowData() const {
    return DefaultRowData::withBadge(u"System"_s);
}

// Counts the subtitle, which `matches` leaves out, so a word found only there can affect the rank
// of a row but not make it appear.
double SystemActionResult::score(const SearchQuery& query) const {
    return titleKeywordsAndSubtitleScore(query);
}

} // namespace Orv
