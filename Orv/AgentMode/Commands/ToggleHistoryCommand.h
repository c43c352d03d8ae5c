// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "AgentMode/Commands/AgentProviderCommand.h"

namespace Orv {

/// "orv.agent.toggleHistory": switches the agent mode between its conversation and the history of
/// its agent's conversations (Ctrl+K). Any argument is ignored. Main thread only.
class ToggleHistoryCommand final : public AgentProviderCommand {
public:
    explicit ToggleHistoryCommand(std::shared_ptr<AgentProvider> provider);
    QCoro::Task<> perform(std::optional<AnyCommandArgument> argument) override;
};

} // namespace Orv
