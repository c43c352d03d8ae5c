// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Agents/AgentServices.h"

namespace Orv {

/// Installs the agent feature at start-up: writes Orv's own agent definitions
/// where none is yet, then discovers the agents (so Orv's own is among them)
/// and opens the session index. Never fails; a folder that cannot be read or
/// written gives fewer agents. Main thread.
AgentServices installAgents();

} // namespace Orv
