// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Core/Commands/Command.h"

namespace Orv {

class ApplicationLauncher;
class UserEventTime;

/// "orv.calendar.openURL": opens a meeting link (a QUrl) with the desktop's
/// handler. Only http and https links open; another is refused with one
/// line, as a link in an invitation is someone else's text. A link refused
/// or that no handler opened is reported: "Couldn't open the meeting link".
/// Not listed. Main thread only.
class OpenMeetingURLCommand final : public Command {
public:
    OpenMeetingURLCommand(ApplicationLauncher& launcher, const UserEventTime& eventTime);
    QString title() const override;
    bool showsInCommandList() const override { return false; }
    QCoro::Task<> perform(std::optional<AnyCommandArgument> argument) override;
    QCoro::Task<std::optional<QString>>
    performReportingFailure(std::optional<AnyCommandArgument> argument) override;

private:
    ApplicationLauncher& m_launcher;
    const UserEventTime& m_eventTime;
};

} // namespace Orv
