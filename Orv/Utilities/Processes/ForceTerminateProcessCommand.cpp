// SPDX-License-Identifier: GPL-3.0-or-later
#include "Utilities/Processes/ForceTerminateProcessCommand.h"

#include "Platform/RunningApps.h"

#include <csignal>

namespace Orv {

// Sends SIGKILL through `RunningApps` to the process its argument identifies, without asking first
// or reporting the outcome.
ForceTerminateProcessCommand::ForceTerminateProcessCommand(RunningApps& apps)
    : Command(CommandID("orv.processes.forceTerminate"))
    , m_apps(apps) {}

QString ForceTerminateProcessCommand::title() const {
    return QStringLiteral("Force Quit App");
}

std::optional<QString> ForceTerminateProcessCommand::subtitle() const {
    return u"Send SIGKILL \u2014 use when the app is unresponsive"_qs;
}

QCoro::Task<> ForceTerminateProcessCommand::perform(std::optional<AnyCommandArgument> argument) {
    // A null pointer means there is no process to signal, and the command ends quietly. SIGKILL
    // cannot be caught, so the application gets no chance to save.
    if (const auto* process = commandArgument<ProcessIdentity>(argument))
        m_apps.sendSignal(*process, SIGKILL);
    co_return;
}

} // namespace Orv
