// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "AgentMode/Commands/AgentProviderCommand.h"

namespace Orv {

/// "orv.agent.previousTab": activates the tab left of the active one,
/// wrapping (Ctrl+Shift+Tab). Any argument is ignored. Main thread only.
class PreviousTabCommand final : public AgentProviderCommand {
public:
    explicit PreviousTabCommand(std::shared_ptr<AgentProvider> provider);
    QCoro::Task<> perform(std::optional<AnyCommandArgument> argument) override;
};

} // namespace Orv
