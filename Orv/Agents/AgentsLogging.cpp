// SPDX-License-Identifier: GPL-3.0-or-later
#include "Agents/AgentsLogging.h"

namespace Orv {

Q_LOGGING_CATEGORY(lcAgents, "orv.agents")
Q_LOGGING_CATEGORY(lcAgentRunners, "orv.agents.runners")

} // namespace Orv
