// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLoggingCategory>

namespace Orv {

/// The agent runtime: the installed agent definitions ("orv.agents").
Q_DECLARE_LOGGING_CATEGORY(lcAgents)

/// The agent runners: the tools' standard error and failed prompt writes
/// ("orv.agents.runners").
Q_DECLARE_LOGGING_CATEGORY(lcAgentRunners)

} // namespace Orv
