// SPDX-License-Identifier: GPL-3.0-or-later
#include "AgentMode/Commands/CloseTabCommand.h"

#include "AgentMode/AgentProvider.h"

namespace Orv {

// Looks up the active tab's id and hands it to the provider's conversation tabs to close.
CloseTabCommand::CloseTabCommand(std::shared_ptr<AgentProvider> provider)
    : AgentProviderCommand("orv.agent.closeActiveTab", std::move(provider)) {}

QCoro::Task<> CloseTabCommand::perform(std::optional<AnyCommandArgument>) {
    ConversationTabs& tabs = provider().conversationTabs();
    if (const std::optional<QUuid> active = tabs.activeTabID())
        tabs.closeTab(*active);
    // The body awaits nothing, so this co_return is what makes it a coroutine.
    co_return;
}

} // namespace Orv
