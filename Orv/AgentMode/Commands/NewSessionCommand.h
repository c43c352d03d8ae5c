// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "AgentMode/Commands/AgentProviderCommand.h"

namespace Orv {

/// "orv.agent.newSession": opens a new conversation with the active tab's agent in
/// a new tab (Ctrl+T, Ctrl+N). Any argument is ignored. Main thread only.
class NewSessionCommand final : public AgentProviderCommand {
public:
    explicit NewSessionCommand(std::shared_ptr<AgentProvider> provider);
    QCoro::Task<> perform(std::optional<AnyCommandArgument> argument) override;
};

} // namespace Orv
