// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Core/Search/UsageCodec.h"
#include "Core/Search/UsageRecord.h"
#include "Core/Storage/JsonValueStore.h"

#include <QHash>

namespace Orv {

class Clock;

/// Remembers, per usage key, how often the user ran a result and when last;
/// the ranking reads it for the usage boost.
///
/// Kept in "usage.json" in the store folder: one line, sorted keys, no
/// whitespace, each key mapping to a `UsageRecord`. A file with any record it
/// cannot read counts as empty. Records only grow. Main thread only.
class UsageRecorder final : public JsonValueStore<QHash<QString, UsageRecord>> {
    Q_OBJECT

public:
    /// Usage key → record.
    using Stats = UsageCodec::Stats;

    /// Reads `filePath`, or "usage.json" in the store folder when it is empty.
    /// `clock` stamps each use and must outlive the recorder.
    explicit UsageRecorder(Clock& clock, const QString& filePath = {}, QObject* parent = nullptr);

    /// Every record, by usage key.
    const Stats& stats() const { return value(); }

    /// Counts one use of `key` now and saves. The empty key is never recorded;
    /// a count at the largest integer stays there.
    void recordUsage(const QString& key);

Q_SIGNALS:
    /// `stats` changed.
    void statsChanged();

private:
    Clock& m_clock;
};

} // namespace Orv
