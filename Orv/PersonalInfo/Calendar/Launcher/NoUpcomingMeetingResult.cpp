// SPDX-License-Identifier: GPL-3.0-or-later
#include "PersonalInfo/Calendar/Launcher/NoUpcomingMeetingResult.h"

using namespace Qt::StringLiterals;

namespace Orv {

// Shows a fixed row saying that no meeting can be joined, with opening the calendar as its action.
// The 24 hours are only wording here: the class checks no time itself.
NoUpcomingMeetingResult::NoUpcomingMeetingResult()
    : PersonalInfoRowResult(u"orv.calendar.noUpcomingMeeting"_s, u"No Upcoming Meeting"_s,
                            u"No joinable meeting found in the next 24 hours"_s,
                            ResultIcon::tile(u"video.slash.fill"_s, TileTint::Gray)) {}

CommandInvocation NoUpcomingMeetingResult::primaryInvocation() const {
    return {"orv.calendar.openApp", std::nullopt};
}

QString NoUpcomingMeetingResult::primaryActionTitle() const {
    return u"Open Calendar"_s;
}

} // namespace Orv
