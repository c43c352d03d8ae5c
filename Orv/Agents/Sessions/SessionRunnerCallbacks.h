// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Agents/Runners/AgentRunner.h"

#include <functional>

namespace Orv {

class AgentSession;

/// The callbacks of a runner bound to one conversation: its events and
/// streamed fragments go to `session` for as long as that exists, never to
/// a conversation opened later; `onClose` is called as given. Main thread.
AgentRunnerCallbacks sessionRunnerCallbacks(AgentSession& session, std::function<void()> onClose);

} // namespace Orv
