// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Core/Commands/Command.h"

namespace Orv {

class RunningApps;

/// "orv.processes.terminate": asks the application to quit. Its windows are
/// asked to close, as their close buttons would; only an application left
/// without windows gets SIGTERM. The argument is the `ProcessIdentity` of the
/// row; the process is acted on only while it is still that process (see
/// `RunningApps`). Main thread only.
class TerminateProcessCommand final : public Command {
public:
    /// Acts through `apps`, which must outlive the command.
    explicit TerminateProcessCommand(RunningApps& apps);

    /// "Quit App".
    QString title() const override;
    /// "Politely terminate the selected running app".
    std::optional<QString> subtitle() const override;
    QCoro::Task<> perform(std::optional<AnyCommandArgument> argument) override;

private:
    RunningApps& m_apps;
};

} // namespace Orv
