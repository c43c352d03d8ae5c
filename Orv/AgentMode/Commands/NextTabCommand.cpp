// SPDX-License-Identifier: GPL-3.0-or-later
#include "AgentMode/Commands/NextTabCommand.h"

#include "AgentMode/AgentProvider.h"

namespace Orv {

// Moves the active tab one step forward through the provider's conversation tabs.
NextTabCommand::NextTabCommand(std::shared_ptr<AgentProvider> provider)
    : AgentProviderCommand("orv.agent.nextTab", std::move(provider)) {}

QCoro::Task<> NextTabCommand::perform(std::optional<AnyCommandArgument>) {
    // The sign is the direction; PreviousTabCommand passes -1.
    provider().conversationTabs().cycleTab(+1);
    co_return;
}

} // namespace Orv
