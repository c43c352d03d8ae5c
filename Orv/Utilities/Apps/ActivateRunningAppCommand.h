// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Core/Commands/Command.h"

namespace Orv {

class AppWindows;
class Clock;
class RunningApps;
class UserEventTime;

/// "orv.apps.activateRunning": brings every window of the running
/// application whose pid (a qint32) it is handed to the front and activates
/// it, as a request made at the user's last key press. A pid no application
/// holds any more is skipped silently. Returns once the window manager
/// reports the application in front, or after `activationWait`. Main thread.
class ActivateRunningAppCommand final : public Command {
public:
    /// Acts through `apps`, timed by `eventTime`, and watches `windows` on
    /// `clock`; all must outlive it.
    ActivateRunningAppCommand(RunningApps& apps, AppWindows& windows,
                              const UserEventTime& eventTime, Clock& clock);

    QCoro::Task<> perform(std::optional<AnyCommandArgument> argument) override;

private:
    RunningApps& m_apps;
    AppWindows& m_windows;
    const UserEventTime& m_eventTime;
    Clock& m_clock;
};

} // namespace Orv
