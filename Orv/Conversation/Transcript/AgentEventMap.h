// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Agents/AgentEvent.h"

#include <QString>
#include <QVariantMap>

namespace Orv {

/// The name of `event`'s kind as the views read it: "sessionInit",
/// "userMessage", "assistantText", "toolUse", "toolResult", "completion" or
/// "streamError". Any thread.
QString agentEventKindName(const AgentEvent& event);

/// `event` as a QML value: "id" (the event id without braces), "kind"
/// (`agentEventKindName`) and the payload's fields under their own names:
/// "text" (user message, assistant text), "toolUseID", "name", "inputJSON"
/// (tool use), "output", "isError" (tool result), "message" (stream error),
/// "model", "tools" (session start), "stopReason" and, when known,
/// "costUSD", "durationMs", "inputTokens", "outputTokens" (completion), and
/// "at" where the event carries a time. Any thread.
QVariantMap agentEventMap(const AgentEvent& event);

} // namespace Orv
