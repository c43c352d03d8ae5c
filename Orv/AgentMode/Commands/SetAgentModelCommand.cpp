// SPDX-License-Identifier: GPL-3.0-or-later
#include "AgentMode/Commands/SetAgentModelCommand.h"

#include "AgentMode/AgentModelSelectionInvocation.h"
#include "AgentMode/AgentProvider.h"

namespace Orv {

// Takes the model id out of the selection it is given and passes that alone to the provider.
SetAgentModelCommand::SetAgentModelCommand(std::shared_ptr<AgentProvider> provider)
    : AgentProviderCommand("orv.agent.setModel", std::move(provider)) {}

QCoro::Task<> SetAgentModelCommand::perform(std::optional<AnyCommandArgument> argument) {
    // An argument of another type gives null and leaves the model as it is.
    if (const auto* selection = commandArgument<AgentModelSelectionInvocation>(argument))
        provider().setModel(selection->modelID);
    co_return;
}

} // namespace Orv
