// SPDX-License-Identifier: GPL-3.0-or-later
#include "PersonalInfo/Calendar/Launcher/LoadMoreEventsResult.h"

using namespace Qt::StringLiterals;

namespace Orv {

// Shows the row that asks for a longer agenda and carries the day count to request; the subtitle
// is fixed text and does not follow that count.
LoadMoreEventsResult::LoadMoreEventsResult(int nextWindowDays)
    : PersonalInfoRowResult(u"orv.calendar.loadMore"_s, u"Show more events…"_s,
                            u"Load the next 7 days into the agenda"_s,
                            ResultIcon::tile(u"calendar.badge.plus"_s, TileTint::Red))
    , m_nextWindowDays(nextWindowDays) {}

QString LoadMoreEventsResult::typeName() const {
    return u"LoadMoreEventsResult"_s;
}

CommandInvocation LoadMoreEventsResult::primaryInvocation() const {
    // The argument has to stay an int, because `LoadMoreEventsCommand` reads it with
    // `commandArgument<int>`.
    return {"orv.calendar.loadMore", AnyCommandArgument(m_nextWindowDays)};
}

QString LoadMoreEventsResult::primaryActionTitle() const {
    return u"Load More"_s;
}

} // namespace Orv
