// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "AgentMode/Commands/AgentProviderCommand.h"

namespace Orv {

/// "orv.agent.openSession": opens the stored conversation whose id (a QUuid) it is
/// given, in its agent's mode (Return on a history row). Main thread only.
class OpenSessionCommand final : public AgentProviderCommand {
public:
    explicit OpenSessionCommand(std::shared_ptr<AgentProvider> provider);
    QCoro::Task<> perform(std::optional<AnyCommandArgument> argument) override;
};

} // namespace Orv
