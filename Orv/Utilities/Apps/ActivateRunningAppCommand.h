// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Core/Commands/Command.h"

namespace Orv {

class RunningApps;
class UserEventTime;

/// "orv.apps.activateRunning": brings every window of the running
/// application whose pid (a qint32) it is handed to the front and activates
/// it, as a request made at the user's last key press. A pid no application
/// holds any more is skipped silently. Main thread.
class ActivateRunningAppCommand final : public Command {
public:
    /// Acts through `apps`, timed by `eventTime`; both must outlive it.
    ActivateRunningAppCommand(RunningApps& apps, const UserEventTime& eventTime);

    QCoro::Task<> perform(std::optional<AnyCommandArgument> argument) override;

private:
    RunningApps& m_apps;
    const UserEventTime& m_eventTime;
};

} // namespace Orv
