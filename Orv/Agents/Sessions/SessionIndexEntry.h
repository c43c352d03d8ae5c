// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QHashFunctions>
#include <QString>

namespace Orv {

/// Which agent one stored `claude` conversation was held with, as the
/// session index records it when the conversation starts. Equal when all four
/// fields are equal, in declaration order (dates compare as instants). Plain
/// value; any thread.
struct SessionIndexEntry {
    /// The `id` of the agent the conversation was started with.
    QString agentID;
    /// That agent's `claudeAgentName`, under which the `claude` tool knows it.
    QString claudeAgentName;
    /// That agent's display name when the conversation started.
    QString displayName;
    /// When the entry was made. The file keeps whole seconds only.
    QDateTime startedAt;

    friend bool operator==(const SessionIndexEntry&, const SessionIndexEntry&) = default;
};

/// Hashes all four fields.
size_t qHash(const SessionIndexEntry& entry, size_t seed = 0);

} // namespace Orv
