// SPDX-License-Identifier: GPL-3.0-or-later
#include "AgentMode/Commands/NewSessionCommand.h"

#include "AgentMode/AgentProvider.h"

namespace Orv {

// Asks the provider's conversation tabs for a new session, passing nothing along, so the choice of
// agent is left to them.
NewSessionCommand::NewSessionCommand(std::shared_ptr<AgentProvider> provider)
    : AgentProviderCommand("orv.agent.newSession", std::move(provider)) {}

QCoro::Task<> NewSessionCommand::perform(std::optional<AnyCommandArgument>) {
    provider().conversationTabs().newSession();
    co_return;
}

} // namespace Orv
