// SPDX-License-Identifier: GPL-3.0-or-later
#include "Agents/Sessions/ChatHistoryEntry.h"

namespace Orv {

// Mixes exactly the fields that equality compares, so equal entries can share a hash bucket.
size_t qHash(const ChatHistoryEntry& entry, size_t seed) {
    return qHashMulti(seed, entry.summary, entry.agent);
}

} // namespace Orv
