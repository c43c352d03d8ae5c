// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Agents/Agent.h"
#include "Agents/Sessions/JSONLSessionReader.h"

#include <QHashFunctions>
#include <QUuid>

namespace Orv {

/// One past conversation as the chat viewer lists it: the summary of its
/// transcript and the agent it was held with. Identified by the summary's
/// `id`; equal when both fields are equal. Plain value; any thread.
struct ChatHistoryEntry {
    /// The transcript's summary.
    JSONLSessionReader::SessionSummary summary;
    /// The agent, as it is now.
    Agent agent;

    /// The session id, the summary's `id`.
    QUuid id() const { return summary.id; }

    friend bool operator==(const ChatHistoryEntry&, const ChatHistoryEntry&) = default;
};

/// Hashes both fields.
size_t qHash(const ChatHistoryEntry& entry, size_t seed = 0);

} // namespace Orv
