// SPDX-License-Identifier: GPL-3.0-or-later
#include "AgentMode/Commands/ToggleHistoryCommand.h"

#include "AgentMode/AgentProvider.h"

namespace Orv {

// Binds the command id to the shared provider; perform() calls its toggleHistory() and finishes
// without awaiting anything or reading the argument.
ToggleHistoryCommand::ToggleHistoryCommand(std::shared_ptr<AgentProvider> provider)
    : AgentProviderCommand("orv.agent.toggleHistory", std::move(provider)) {}

QCoro::Task<> ToggleHistoryCommand::perform(std::optional<AnyCommandArgument>) {
    provider().toggleHistory();
    co_return;
}

} // namespace Orv
