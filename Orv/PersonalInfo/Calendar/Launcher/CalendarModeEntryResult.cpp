// SPDX-License-Identifier: GPL-3.0-or-later
#include "PersonalInfo/Calendar/Launcher/CalendarModeEntryResult.h"

using namespace Qt::StringLiterals;

namespace Orv {

// Describes the fixed "Calendar" row at the root; only the mode it carries comes from the caller.
CalendarModeEntryResult::CalendarModeEntryResult(LauncherMode mode)
    : CalendarRowResult(u"orv.calendar.entry"_s, u"Calendar"_s,
                        u"Browse today's events and join meetings"_s,
                        ResultIcon::tile(u"calendar"_s, TileTint::Red))
    , m_mode(std::move(mode)) {}

QString CalendarModeEntryResult::typeName() const {
    return u"CalendarModeEntryResult"_s;
}

CommandInvocation CalendarModeEntryResult::primaryInvocation() const {
    // The return type is not optional, so the row names a command that does nothing:
    // `CalendarNoopCommand` carries this id.
    return {"orv.calendar.noop", std::nullopt};
}

QString CalendarModeEntryResult::primaryActionTitle() const {
    return u"Enter Mode"_s;
}

} // namespace Orv
