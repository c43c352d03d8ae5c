// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Agents/Agent.h"
#include "Agents/Setup/AgentModelOption.h"

#include <QList>

namespace Orv {

/// The models each agent tool offers, in the order the model picker lists
/// them. Constant data built into Orv; any thread.
const QList<AgentModelOption>& agentModelCatalog(Agent::Runtime runtime);

/// The model a new session starts on, chosen from `options`: the first basic
/// one, else the first one, else "" for an empty list. Any thread.
QString defaultModelID(const QList<AgentModelOption>& options);

} // namespace Orv
