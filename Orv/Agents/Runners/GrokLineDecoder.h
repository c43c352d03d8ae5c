// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Agents/Runners/GrokLineOutput.h"

#include <QByteArray>
#include <QDateTime>
#include <QJsonObject>
#include <QStringList>

#include <optional>

namespace Orv {

/// The first string found under `keys` in `object`: the keys are tried in
/// order, and a key holding an object has that object searched with the
/// whole list again, to any depth, before the next key is tried. A string is
/// the result even when empty, so it shadows every later key. Arrays are
/// never searched. None when no key gives a string. Pure; any thread.
std::optional<QString> firstStringValue(const QJsonObject& object, const QStringList& keys);

/// Decodes one line of the `grok` tool's output, whose shape the tool does
/// not fix, so keys are looked for at any depth (`firstStringValue`):
/// 1. an empty line gives nothing;
/// 2. a line that is no JSON object is plain text: the line and a line feed
///    are added to the plain output (a line that is not UTF-8 gives nothing);
/// 3. an object whose "type", in any letter case, holds "thought" or
///    "reasoning" gives nothing: the model's thinking is not its answer;
/// 4. a non-empty "delta", "text_delta" or "content_delta" (or, without one,
///    "data") is a fragment at block 0, also added to the plain output;
/// 5. else a non-empty "text", "content", "message" or "output" is the final
///    answer (`assistantText`);
/// 6. else an "error" or "message_error", even empty, is a `streamError`.
/// Events get a fresh id and `at`, the caller's clock reading for the line.
/// Pure; any thread.
GrokLineOutput parseGrokLine(const QByteArray& line, const QDateTime& at);

} // namespace Orv
