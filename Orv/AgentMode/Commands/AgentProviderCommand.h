// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Core/Commands/Command.h"

#include <memory>

namespace Orv {

class AgentProvider;

/// A command of the agent mode that acts on the one agent provider. It holds
/// the provider for as long as the command registry holds it, so a command
/// run late still finds it. Main thread only.
class AgentProviderCommand : public Command {
public:
    /// A command answering to `id` that acts on `provider` (never null).
    AgentProviderCommand(CommandID id, std::shared_ptr<AgentProvider> provider)
        : Command(std::move(id))
        , m_provider(std::move(provider)) {}

protected:
    /// The provider it acts on.
    AgentProvider& provider() const { return *m_provider; }

private:
    std::shared_ptr<AgentProvider> m_provider;
};

} // namespace Orv
