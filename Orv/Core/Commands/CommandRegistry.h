// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Core/Commands/Command.h"
#include "Core/Commands/CommandInvocation.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QList>

#include <memory>

namespace Orv {

/// Every command of the launcher by id. Features register their commands
/// while the application starts; the search model runs them by id.
///
/// One instance for the life of the application. Main thread only.
class CommandRegistry {
public:
    /// Stores `command` under its id; a command registered earlier under the
    /// same id is replaced, silently. A null command is ignored.
    void registerCommand(std::shared_ptr<Command> command);

    /// The command registered under `id`, or null.
    std::shared_ptr<Command> command(const CommandID& id) const;

    /// Runs the command named by `invocation.id` with the invocation's
    /// argument, unchanged. `CommandInvocation::noop()` runs nothing, quietly.
    /// Any other id with no command only logs
    /// "orv: no command registered for <id>"; the caller is not told. The
    /// registry does not serialise commands: another `perform` may run while
    /// this one is suspended.
    QCoro::Task<> perform(CommandInvocation invocation);

    /// Runs the command as `perform` does, through its
    /// `performReportingFailure`, and answers the failure it reports; none
    /// when it ran or when no command has the id (which only logs).
    QCoro::Task<std::optional<QString>> performReportingFailure(CommandInvocation invocation);

    /// The commands that show in the command list, sorted by id in code-point
    /// order.
    QList<std::shared_ptr<Command>> listedCommands() const;

private:
    QHash<CommandID, std::shared_ptr<Command>> m_commands;
};

} // namespace Orv
