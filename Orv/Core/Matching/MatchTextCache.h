// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Core/Matching/MatchText.h"

#include <QHash>
#include <QString>

namespace Orv {

/// Prepared forms of recently matched texts, so that the titles and
/// subtitles of rows that come back search after search are normalised once,
/// not once per search.
///
/// Bounded: it holds two generations of at most `capacity` texts each; a
/// full current generation becomes the previous one and the oldest is
/// dropped, so the texts of the last search or two stay. Not thread-safe:
/// use `forThisThread()`, or one instance per thread.
class MatchTextCache {
public:
    /// A cache that keeps at most twice `capacity` texts.
    explicit MatchTextCache(qsizetype capacity);

    /// The calling thread's cache (16,384 texts a generation).
    static MatchTextCache& forThisThread();

    /// `MatchText(text)`, prepared now or taken from the cache.
    MatchText get(const QString& text);

private:
    qsizetype m_capacity;
    QHash<QString, MatchText> m_current;
    QHash<QString, MatchText> m_previous;
};

} // namespace Orv
