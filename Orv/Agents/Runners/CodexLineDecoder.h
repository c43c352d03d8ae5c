// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Agents/AgentEvent.h"

#include <QByteArray>
#include <QDateTime>

#include <optional>

namespace Orv {

/// Decodes one line of the `codex` tool's newline-delimited JSON events into
/// at most one agent event:
/// - "item.started" of a "command_execution" item with a string "id": a
///   `toolUse` named "codex" whose input is the item's "command" text as it
///   is (not JSON), or "command" when it has none;
/// - "item.completed" of an "agent_message" item with a non-empty "text": an
///   `assistantText`;
/// - "item.completed" of a "command_execution" item with a string "id": a
///   `toolResult` of its "output", else "aggregated_output", else "command",
///   else "completed";
/// - "turn.completed" with a "usage" object: a `completion` ("completed")
///   with the integral "input_tokens" and "output_tokens" it holds.
///
/// Everything else (an empty line, no JSON object, another type, a key that
/// is missing or of another JSON type) gives none; nothing is logged. The
/// event gets a fresh id and, when it carries a time, `at`, the caller's
/// clock reading for the line. Pure; any thread.
std::optional<AgentEvent> parseCodexLine(const QByteArray& line, const QDateTime& at);

} // namespace Orv
