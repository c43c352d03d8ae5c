// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Core/Formatting/DateFormatter.h"
#include "Platform/PermissionStatus.h"

#include <QCoro/QCoroTask>

#include <functional>

namespace Orv {

class ApplicationLauncher;
class CalendarStore;
class Clipboard;
class Clock;
class DefaultApplications;
class UserEventTime;

/// What the calendar in the launcher works with; every reference must
/// outlive the provider and commands `installCalendar` makes.
struct CalendarServices {
    CalendarStore& store;
    Clock& clock;
    /// Where the copy commands write.
    Clipboard& clipboard;
    /// Opens meeting links and the calendar application.
    ApplicationLauncher& launcher;
    /// Finds the calendar application (the handler of `text/calendar`).
    const DefaultApplications& defaultApplications;
    /// The time of the user's last key press, so what opens may take the focus.
    const UserEventTime& eventTime;
    /// Asks the user for calendar access and answers the outcome; opens the
    /// settings itself when access stays denied.
    std::function<QCoro::Task<PermissionStatus>()> requestPermission;
    /// Words the rows' dates.
    const DateFormatter& dates = DateFormatter::styles();
};

} // namespace Orv
