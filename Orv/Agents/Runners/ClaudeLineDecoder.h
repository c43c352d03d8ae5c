// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Agents/AgentEvent.h"
#include "Agents/PartialTextDelta.h"

#include <QByteArray>
#include <QDateTime>
#include <QJsonObject>
#include <QList>

#include <optional>

namespace Orv {

/// Decodes one line of the `claude` tool's newline-delimited JSON (its
/// output while it runs, and its stored transcripts) into agent events.
///
/// Only JSON objects are decoded; a key that is missing or of another JSON
/// type counts as absent and takes its default, and nothing ever fails or is
/// logged. Every event gets a fresh id; the events that carry a time all get
/// `at`, the caller's one clock reading for the line, so the functions stay
/// pure. `includeUserText` makes the user's own texts `userMessage` events:
/// the runner leaves it off (the session records its prompts itself), the
/// transcript reader turns it on. Any thread.
QList<AgentEvent> parseClaudeLine(const QByteArray& line, bool includeUserText,
                                  const QDateTime& at);

/// `parseClaudeLine` over a line already parsed as `object`.
QList<AgentEvent> parseClaudeObject(const QJsonObject& object, bool includeUserText,
                                    const QDateTime& at);

/// The streamed fragment of answer text a "stream_event" line carries: a
/// non-empty "text_delta" of a "content_block_delta" with an integral block
/// index; none for any other line. Any thread.
std::optional<PartialTextDelta> parseClaudePartialDelta(const QByteArray& line);

} // namespace Orv
