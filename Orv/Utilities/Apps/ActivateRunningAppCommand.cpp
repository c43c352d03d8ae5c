// SPDX-License-Identifier: GPL-3.0-or-later
#include "Utilities/Apps/ActivateRunningAppCommand.h"

#include "Platform/RunningApps.h"
#include "Platform/UserEventTime.h"

namespace Orv {

ActivateRunningAppCommand::ActivateRunningAppCommand(RunningApps& apps,
                                                     const UserEventTime& eventTime)
    : Command(CommandID("orv.apps.activateRunning"))
    , m_apps(apps)
    , m_eventTime(eventTime) {}

QCoro::Task<> ActivateRunningAppCommand::perform(std::optional<AnyCommandArgument> argument) {
    const auto* pid = commandArgument<qint32>(argument);
    if (!pid)
        co_return;
    const QList<RunningApp> apps = m_apps.runningApps();
    const auto app = std::find_if(apps.cbegin(), apps.cend(), [&](const RunningApp& candidate) {
        return candidate.pid == *pid;
    });
    if (app == apps.cend())
        co_return;
    // The running-applications layer re-reads the pid before it acts.
    m_apps.activate(app->identity(), m_eventTime.lastUserEventTime());
}

} // namespace Orv
