// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Agents/AgentEvent.h"

#include <QString>
#include <QUuid>

#include <optional>

namespace Orv {

/// One row of the chat transcript: the event it draws, the tool result shown
/// inside a tool-use row, and whether the text is still arriving (the tail
/// row). Plain value; any thread.
struct ChatTranscriptRow {
    /// The event drawn; its `eventID` is the row's identity and scroll id.
    AgentEvent event;
    /// For a `ToolUse` row, the first `ToolResult` of the session that answers
    /// it, once one has arrived; none for every other row.
    std::optional<AgentEvent> matchingToolResult;
    /// The assistant text is still streaming (or not begun: the thinking
    /// row); the row shows the activity dots under it.
    bool isStreaming = false;

    /// The event id of the row that shows the reply still streaming.
    static constexpr QUuid streamingRowID{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
    /// The event id of the row shown before any text of a reply has come.
    static constexpr QUuid thinkingRowID{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2};
};

} // namespace Orv
