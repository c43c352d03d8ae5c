// SPDX-License-Identifier: GPL-3.0-or-later
#include "Agents/AgentsInstall.h"

#include "Agents/Setup/AgentDiscoveryService.h"
#include "Agents/Setup/ClaudeAgentInstaller.h"

namespace Orv {

AgentServices installAgents() {
    // Discovery reads the folder the installer writes to: install first.
    ClaudeAgentInstaller::install(helperAgentDefinitions());
    AgentServices services;
    services.agents = AgentDiscoveryService::discoverAgents();
    services.sessionIndex = std::make_unique<SessionIndex>();
    return services;
}

} // namespace Orv
