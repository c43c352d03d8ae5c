// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Core/Commands/Command.h"

namespace Orv {

class RunningApps;

/// "orv.processes.forceTerminate": sends SIGKILL to the application. The
/// argument is the `ProcessIdentity` of the row; the signal goes only while
/// the pid still holds that process (see `RunningApps`). Main thread only.
class ForceTerminateProcessCommand final : public Command {
public:
    /// Acts through `apps`, which must outlive the command.
    explicit ForceTerminateProcessCommand(RunningApps& apps);

    /// "Force Quit App".
    QString title() const override;
    /// "Send SIGKILL — use when the app is unresponsive".
    std::optional<QString> subtitle() const override;
    QCoro::Task<> perform(std::optional<AnyCommandArgument> argument) override;

private:
    RunningApps& m_apps;
};

} // namespace Orv
