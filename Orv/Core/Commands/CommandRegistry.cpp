// SPDX-License-Identifier: GPL-3.0-or-later
#include "Core/Commands/CommandRegistry.h"

#include "Core/Logging/Logging.h"
#include "Core/Matching/CodePointOrder.h"

#include <algorithm>

namespace Orv {

// Holds commands by id and runs them. perform goes through performReportingFailure and drops the
// line it answers, so both share the no-op check, the lookup and the warning. Registering an id
// again replaces the earlier command.
void CommandRegistry::registerCommand(std::shared_ptr<Command> command) {
    if (!command)
        return;
    const CommandID id = command->id();
    m_commands.insert(id, std::move(command));
}

std::shared_ptr<Command> CommandRegistry::command(const CommandID& id) const {
    return m_commands.value(id);
}

QCoro::Task<> CommandRegistry::perform(CommandInvocation invocation) {
    QCoro::Task<std::optional<QString>> running = performReportingFailure(std::move(invocation));
    co_await running;
}

QCoro::Task<std::optional<QString>>
CommandRegistry::performReportingFailure(CommandInvocation invocation) {
    // Tested before the lookup, so a no-op row does not log the warning for an unregistered
    // command.
    if (invocation.id == CommandInvocation::noop().id)
        co_return std::nullopt;
    // Held here so a command replaced while it runs stays alive until it ends.
    const std::shared_ptr<Command> command = this->command(invocation.id);
    if (!command) {
        qCWarning(lcCommands).noquote()
            << (u"orv: no command registered for " + invocation.id.value);
        // An unknown id is only logged: the caller gets the same answer as for a command that ran.
        co_return std::nullopt;
    }
    QCoro::Task<std::optional<QString>> running =
        command->performReportingFailure(std::move(invocation.argument));
    co_return co_await running;
}

QList<std::shared_ptr<Command>> CommandRegistry::listedCommands() const {
    QList<std::shared_ptr<Command>> listed;
    for (const auto& command : m_commands) {
        if (command->showsInCommandList())
            listed.append(command);
    }
    // Sorting makes the list independent of the container's order. By code point U+FF5E precedes
    // U+1F600; by UTF-16 unit the surrogate 0xD83D would come first.
    std::sort(listed.begin(), listed.end(), [](const auto& a, const auto& b) {
        return precedesByCodePoint(a->id().value, b->id().value);
    });
    return listed;
}

} // namespace Orv
