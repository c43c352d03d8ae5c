// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "PersonalInfo/Launcher/PersonalInfoRowResult.h"

namespace Orv {

/// "No Upcoming Meeting": a join word was typed and no meeting with a link
/// starts within a day. Return opens the calendar application.
class NoUpcomingMeetingResult final : public PersonalInfoRowResult {
public:
    NoUpcomingMeetingResult();
    CommandInvocation primaryInvocation() const override;
    QString primaryActionTitle() const override;
    bool ranksByUsage() const override { return false; }
};

} // namespace Orv
