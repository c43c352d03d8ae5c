// SPDX-License-Identifier: GPL-3.0-or-later
#include "Utilities/Apps/ActivateRunningAppCommand.h"

#include "Platform/AppWindows.h"
#include "Platform/RunningApps.h"
#include "Platform/UserEventTime.h"

namespace Orv {

// Brings a running application to the front, then waits until it is seen there. The pid is looked
// up in the current list of applications, and the identity found there is what gets activated. A
// missing pid, an unknown one or a refused activation ends the command without an error.
ActivateRunningAppCommand::ActivateRunningAppCommand(RunningApps& apps, AppWindows& windows,
                                                     const UserEventTime& eventTime, Clock& clock)
    : Command(CommandID("orv.apps.activateRunning"))
    , m_apps(apps)
    , m_windows(windows)
    , m_eventTime(eventTime)
    , m_clock(clock) {}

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
    if (!m_apps.activate(app->identity(), m_eventTime.lastUserEventTime()))
        co_return;
    // The predicate holds the window service and a copy of the pid, so it needs neither `this` nor
    // `argument` during the wait.
    AppWindows& windows = m_windows;
    co_await untilActivated(windows, m_clock, [&windows, pid = *pid] {
        // No frontmost application counts as not activated yet.
        const std::optional<RunningApp> front = windows.frontmostApp();
        return front && front->pid == pid;
    });
}

} // namespace Orv
