// SPDX-License-Identifier: GPL-3.0-or-later
#include "AgentMode/Commands/SendPromptCommand.h"

#include "AgentMode/AgentProvider.h"

#include <QString>

namespace Orv {

// Filters the argument down to a non-empty text and passes it to the provider.
SendPromptCommand::SendPromptCommand(std::shared_ptr<AgentProvider> provider)
    : AgentProviderCommand("orv.agent.sendPrompt", std::move(provider)) {}

QCoro::Task<> SendPromptCommand::perform(std::optional<AnyCommandArgument> argument) {
    // The null test must come first: without a QString there is nothing to call isEmpty on.
    if (const QString* prompt = commandArgument<QString>(argument); prompt && !prompt->isEmpty())
        provider().sendPrompt(*prompt);
    co_return;
}

} // namespace Orv
