// SPDX-License-Identifier: GPL-3.0-or-later
#include "AgentMode/Commands/LoadMoreHistoryCommand.h"

#include "AgentMode/AgentProvider.h"

namespace Orv {

// Forwards to the provider's history paging; the command keeps no page count of its own, so
// repeated runs rely on the provider's state.
LoadMoreHistoryCommand::LoadMoreHistoryCommand(std::shared_ptr<AgentProvider> provider)
    : AgentProviderCommand("orv.agent.loadMoreHistory", std::move(provider)) {}

QCoro::Task<> LoadMoreHistoryCommand::perform(std::optional<AnyCommandArgument>) {
    provider().loadMoreHistory();
    co_return;
}

} // namespace Orv
