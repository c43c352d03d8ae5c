// SPDX-License-Identifier: GPL-3.0-or-later
#include "PersonalInfo/Calendar/Launcher/CalendarPermissionResult.h"

using namespace Qt::StringLiterals;

namespace Orv {

// Describes the fixed row that leads to the access request; it takes no input and holds no state
// of its own.
CalendarPermissionResult::CalendarPermissionResult()
    : CalendarRowResult(u"orv.calendar.requestAccess"_s, u"Calendar"_s,
                        u"Grant Orv access to your calendar to surface events here"_s,
                        ResultIcon::tile(u"lock.fill"_s, TileTint::Red)) {}

QString CalendarPermissionResult::typeName() const {
    return u"CalendarPermissionResult"_s;
}

CommandInvocation CalendarPermissionResult::primaryInvocation() const {
    // This string equals the row's id but has another role: it selects the command that asks the
    // user.
    return {"orv.calendar.requestAccess", std::nullopt};
}

QString CalendarPermissionResult::primaryActionTitle() const {
    return u"Grant Access"_s;
}

} // namespace Orv
