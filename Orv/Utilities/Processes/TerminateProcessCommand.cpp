// SPDX-License-Identifier: GPL-3.0-or-later
#include "Utilities/Processes/TerminateProcessCommand.h"

#include "Platform/RunningApps.h"

#include <csignal>

namespace Orv {

// Quits one application in two stages, window closing first and a signal second, both through the
// shared `RunningApps`. A missing argument, or one of another type, ends the command without
// effect.
TerminateProcessCommand::TerminateProcessCommand(RunningApps& apps)
    : Command(CommandID("orv.processes.terminate"))
    , m_apps(apps) {}

QString TerminateProcessCommand::title() const {
    return QStringLiteral("Quit App");
}

std::optional<QString> TerminateProcessCommand::subtitle() const {
    return QStringLiteral("Politely terminate the selected running app");
}

QCoro::Task<> TerminateProcessCommand::perform(std::optional<AnyCommandArgument> argument) {
    const auto* process = commandArgument<ProcessIdentity>(argument);
    if (!process)
        co_return;
    // SIGTERM is the fallback for when `closeWindows` returns false; sending it regardless would
    // cut short an application that is still asking about unsaved work.
    if (!m_apps.closeWindows(*process))
        m_apps.sendSignal(*process, SIGTERM);
}

} // namespace Orv
