// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "AgentMode/Commands/AgentProviderCommand.h"

namespace Orv {

/// "orv.agent.sendPrompt": sends the text it is given (a QString) as a prompt of the
/// active tab (Return on the conversation row). An empty text is ignored;
/// any other, spaces alone too, goes unchanged. Main thread only.
class SendPromptCommand final : public AgentProviderCommand {
public:
    explicit SendPromptCommand(std::shared_ptr<AgentProvider> provider);
    QCoro::Task<> perform(std::optional<AnyCommandArgument> argument) override;
};

} // namespace Orv
