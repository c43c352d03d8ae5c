// SPDX-License-Identifier: GPL-3.0-or-later
#include "Core/Matching/MatchTextCache.h"

namespace Orv {

MatchTextCache::MatchTextCache(qsizetype capacity)
    : m_capacity(capacity) {}

MatchTextCache& MatchTextCache::forThisThread() {
    // Two searches' worth of titles and subtitles of a large index.
    thread_local MatchTextCache cache(16384);
    return cache;
}

MatchText MatchTextCache::get(const QString& text) {
    if (const auto found = m_current.constFind(text); found != m_current.cend())
        return found.value();
    // With a capacity of 2, A and B fill the current generation; asking for C moves them to the
    // previous one, and C starts a new one.
    if (m_current.size() >= m_capacity) {
        m_previous = std::move(m_current);
        m_current = {};
    }
    // A text found only in the previous generation is copied into the current one, so it survives
    // the next turnover.
    const auto older = m_previous.constFind(text);
    const MatchText prepared = older != m_previous.cend() ? older.value() : MatchText(text);
    m_current.insert(text, prepared);
    return prepared;
}

} // namespace Orv
