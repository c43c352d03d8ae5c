// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Conversation/Transcript/ChatTranscriptRow.h"
#include "Conversation/Transcript/TranscriptToolCalls.h"

#include <QList>

#include <optional>

namespace Orv {

class AgentSession;

/// The rows of `session`'s transcript, computed from scratch: the events of
/// all runs in order, keeping every user message, tool use and stream error,
/// assistant text that is not blank once trimmed (shown untrimmed), and a tool
/// result only when no tool use of the session has its id. A tool use carries
/// the first result, in event order, with its id. Session starts and
/// completions have no row. Main thread (it reads the session).
QList<ChatTranscriptRow> rowEvents(const AgentSession& session);
/// `rowEvents` with `calls`, the session's `transcriptToolCalls`, already
/// gathered. Main thread (it reads the session).
QList<ChatTranscriptRow> rowEvents(const AgentSession& session, const TranscriptToolCalls& calls);

/// The row of `event` among events whose tool calls are `calls`, by the rules
/// of `rowEvents`; none when the event has no row of its own. Any thread.
std::optional<ChatTranscriptRow> transcriptRow(const AgentEvent& event,
                                               const TranscriptToolCalls& calls);

/// The tool calls of all of `session`'s events, in order. Main thread.
TranscriptToolCalls transcriptToolCalls(const AgentSession& session);

/// The row after the events: the last run's pending text, when it is not
/// empty (untrimmed), under `ChatTranscriptRow::streamingRowID`; else, while
/// the session is thinking, an empty text under `thinkingRowID`; else none.
/// Both are streaming assistant text stamped with the session's
/// `lastEventAt`. Main thread.
std::optional<ChatTranscriptRow> transcriptTailRow(const AgentSession& session);

} // namespace Orv
