// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "AgentMode/Commands/AgentProviderCommand.h"

namespace Orv {

/// "orv.agent.loadMoreHistory": shows one more page of the history lists
/// (Return on their "Load N more" row). Any argument is ignored. Main thread only.
class LoadMoreHistoryCommand final : public AgentProviderCommand {
public:
    explicit LoadMoreHistoryCommand(std::shared_ptr<AgentProvider> provider);
    QCoro::Task<> perform(std::optional<AnyCommandArgument> argument) override;
};

} // namespace Orv
