// SPDX-License-Identifier: GPL-3.0-or-later
#include "Conversation/Transcript/TranscriptToolCalls.h"

namespace Orv {

// Sorts events by kind: a tool use adds its id to a set, while a result is stored whole unless its
// id already has one.
void TranscriptToolCalls::note(const AgentEvent& event) {
    if (const auto* use = event.as<AgentEvent::ToolUse>())
        m_toolUseIDs.insert(use->toolUseID);
    else if (const auto* result = event.as<AgentEvent::ToolResult>();
             result && !m_firstResults.contains(result->toolUseID))
        m_firstResults.insert(result->toolUseID, event);
}

} // namespace Orv
