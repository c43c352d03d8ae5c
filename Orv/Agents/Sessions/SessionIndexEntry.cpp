// SPDX-License-Identifier: GPL-3.0-or-later
#include "Agents/Sessions/SessionIndexEntry.h"

namespace Orv {

// Hashes the same four fields that equality compares, so equal entries get equal hashes.
size_t qHash(const SessionIndexEntry& entry, size_t seed) {
    return qHashMulti(seed, entry.agentID, entry.claudeAgentName, entry.displayName,
                      entry.startedAt);
}

} // namespace Orv
