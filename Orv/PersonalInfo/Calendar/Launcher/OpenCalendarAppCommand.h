// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Core/Commands/Command.h"

namespace Orv {

class ApplicationLauncher;
class DefaultApplications;
class UserEventTime;

/// "orv.calendar.openApp": starts the desktop's calendar application, the
/// handler of `text/calendar`. Without one nothing opens, with one line.
/// Takes no argument; listed. Main thread only.
class OpenCalendarAppCommand final : public Command {
public:
    OpenCalendarAppCommand(const DefaultApplications& defaultApplications,
                           ApplicationLauncher& launcher, const UserEventTime& eventTime);
    /// "Open Calendar.app".
    QString title() const override;
    /// "Jump into Calendar focused on today".
    std::optional<QString> subtitle() const override;
    QCoro::Task<> perform(std::optional<AnyCommandArgument> argument) override;

    /// The content type whose handler is the calendar application.
    static constexpr char calendarMimeType[] = "text/calendar";

private:
    const DefaultApplications& m_defaultApplications;
    ApplicationLauncher& m_launcher;
    const UserEventTime& m_eventTime;
};

} // namespace Orv
