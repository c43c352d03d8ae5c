// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Core/Commands/Command.h"

namespace Orv {

class ApplicationLauncher;
class UserEventTime;

/// "orv.apps.launchInstalled": starts the application whose `.desktop`
/// file's URL (a QUrl) it is handed, with the time of the user's last key
/// press, and ends once it started. A missing file is logged; a start that
/// fails is logged and handed to the desktop's opener, unless the program
/// the entry starts is not installed (the opener would start the same one).
/// When neither starts it, the run reports "Couldn't open NAME" (the
/// entry's name) at once. Main thread.
class LaunchInstalledAppCommand final : public Command {
public:
    /// Starts through `launcher`, timed by `eventTime`; both must outlive it.
    LaunchInstalledAppCommand(ApplicationLauncher& launcher, const UserEventTime& eventTime);

    QCoro::Task<> perform(std::optional<AnyCommandArgument> argument) override;
    QCoro::Task<std::optional<QString>>
    performReportingFailure(std::optional<AnyCommandArgument> argument) override;

private:
    ApplicationLauncher& m_launcher;
    const UserEventTime& m_eventTime;
};

} // namespace Orv
