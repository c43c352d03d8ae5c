// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Core/Search/UsageCodec.h"
#include "Core/Search/UsageFileEncoder.h"
#include "Core/Search/UsageRecord.h"
#include "Core/Storage/JsonValueStore.h"

#include <QHash>

#include <memory>

namespace Orv {

class Clock;

/// Remembers, per usage key, how often the user ran a result and when last;
/// the ranking reads it for the usage boost.
///
/// Kept in "usage.json" in the store folder: one line, sorted keys, no
/// whitespace, each key mapping to a `UsageRecord`. A file with any record it
/// cannot read counts as empty. Records only grow. A save encodes only the
/// records changed since the last one (`UsageFileEncoder`): a file of a
/// hundred thousand keys is not sorted and written from scratch for each use.
/// Main thread only.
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
    Snapshot snapshot() const override;

    Clock& m_clock;
    /// Moves with every change, numbering the values the encoder is given.
    quint64 m_generation = 0;
    // Shared with the writes on the writer thread.
    std::shared_ptr<UsageFileEncoder> m_encoder = std::make_shared<UsageFileEncoder>();
};

} // namespace Orv
