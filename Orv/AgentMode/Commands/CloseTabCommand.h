// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "AgentMode/Commands/AgentProviderCommand.h"

namespace Orv {

/// "orv.agent.closeActiveTab": closes the active tab (Ctrl+W); nothing
/// when there is none. Any argument is ignored. Main thread only.
class CloseTabCommand final : public AgentProviderCommand {
public:
    explicit CloseTabCommand(std::shared_ptr<AgentProvider> provider);
    QCoro::Task<> perform(std::optional<AnyCommandArgument> argument) override;
};

} // namespace Orv
