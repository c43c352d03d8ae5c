// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Agents/Agent.h"
#include "Agents/Sessions/SessionIndex.h"

#include <QList>

#include <memory>

namespace Orv {

/// What the agent feature keeps for the whole run once installed: the agents
/// the user can talk to and the index of which agent held each stored
/// conversation. The launcher's agent mode and the chat viewer take them from
/// here. Main thread only.
struct AgentServices {
    /// The discovered `claude` agents, in display order.
    QList<Agent> agents;
    /// The session index ("~/.claude/orv-session-index.json").
    std::unique_ptr<SessionIndex> sessionIndex;
};

} // namespace Orv
