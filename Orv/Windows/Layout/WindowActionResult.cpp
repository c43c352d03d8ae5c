// SPDX-License-Identifier: GPL-3.0-or-later
#include "Windows/Layout/WindowActionResult.h"

#include "Core/Search/DefaultRowData.h"
#include "Windows/Layout/WindowCommandTable.h"

namespace Orv {

using namespace Qt::StringLiterals;

WindowActionResult::WindowActionResult(const WindowCommandEntry& entry)
    // The command id holds "orv.windows." itself, so usage keys read
    // "orv.windows.orv.windows.leftHalf": stored usage depends on it.
    : TileCommandResult(u"orv.windows.row."_s, u"orv.windows."_s, entry.id, entry.title,
                        entry.rowSubtitle, entry.systemImage, entry.tint, entry.keywords) {}

QVariant WindowActionResult::rowData() const {
    return DefaultRowData::withBadge(u"Window"_s);
}

double WindowActionResult::score(const SearchQuery& query) const {
    return titleKeywordsAndSubtitleScore(query);
}

} // namespace Orv
