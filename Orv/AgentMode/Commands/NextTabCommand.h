// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "AgentMode/Commands/AgentProviderCommand.h"

namespace Orv {

/// "orv.agent.nextTab": activates the tab right of the active one, wrapping
/// (Ctrl+Tab). Any argument is ignored. Main thread only.
class NextTabCommand final : public AgentProviderCommand {
public:
    explicit NextTabCommand(std::shared_ptr<AgentProvider> provider);
    QCoro::Task<> perform(std::optional<AnyCommandArgument> argument) override;
};

} // namespace Orv
