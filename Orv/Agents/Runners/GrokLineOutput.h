// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Agents/AgentEvent.h"
#include "Agents/PartialTextDelta.h"

#include <QString>

#include <optional>

namespace Orv {

/// What one line of the `grok` tool's output gives its run: at most one of
/// a streamed fragment and an event, and the text the line adds to the run's
/// plain output (the fragment's text, or a plain line with its line feed).
/// Plain value; any thread.
struct GrokLineOutput {
    /// A streamed fragment of the answer; always at block 0.
    std::optional<PartialTextDelta> fragment;
    /// The final answer (`assistantText`) or an error (`streamError`).
    std::optional<AgentEvent> event;
    /// Appended to the run's plain output; empty for nothing.
    QString plainText;
};

} // namespace Orv
