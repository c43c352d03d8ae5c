// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "AgentMode/Commands/AgentProviderCommand.h"

namespace Orv {

/// "orv.agent.setModel": switches the active conversation to the model of the
/// `AgentModelSelectionInvocation` it is given (the conversation row's model
/// actions) and restarts its runner. Not listed. Main thread only.
class SetAgentModelCommand final : public AgentProviderCommand {
public:
    explicit SetAgentModelCommand(std::shared_ptr<AgentProvider> provider);
    bool showsInCommandList() const override { return false; }
    QCoro::Task<> perform(std::optional<AnyCommandArgument> argument) override;
};

} // namespace Orv
