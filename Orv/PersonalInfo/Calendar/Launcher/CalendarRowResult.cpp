// SPDX-License-Identifier: GPL-3.0-or-later
#include "PersonalInfo/Calendar/Launcher/CalendarRowResult.h"

namespace Orv {

// Holds the id, texts and icon that concrete calendar rows pass in, taking each by value and
// moving it into place, and leaves scoring to the shared title-and-subtitle rule.
CalendarRowResult::CalendarRowResult(QString id, QString title, std::optional<QString> subtitle,
                                     ResultIcon icon)
    : m_id(std::move(id))
    , m_title(std::move(title))
    , m_subtitle(std::move(subtitle))
    , m_icon(std::move(icon)) {}

double CalendarRowResult::score(const SearchQuery& query) const {
    return titleAndSubtitleScore(query);
}

} // namespace Orv
