// SPDX-License-Identifier: GPL-3.0-or-later
#include "AgentMode/Commands/PreviousTabCommand.h"

#include "AgentMode/AgentProvider.h"

namespace Orv {

// Moves the active tab one step back, through the same cycling call that NextTabCommand makes with
// the opposite sign.
PreviousTabCommand::PreviousTabCommand(std::shared_ptr<AgentProvider> provider)
    : AgentProviderCommand("orv.agent.previousTab", std::move(provider)) {}

QCoro::Task<> PreviousTabCommand::perform(std::optional<AnyCommandArgument>) {
    provider().conversationTabs().cycleTab(-1);
    co_return;
}

} // namespace Orv
