// SPDX-License-Identifier: GPL-3.0-or-later
#include "Core/Search/UsageRecorder.h"

#include "Core/Async/Clock.h"
#include "Core/Search/UsageCodec.h"

#include <limits>

namespace Orv {

UsageRecorder::UsageRecorder(Clock& clock, const QString& filePath, QObject* parent)
    : JsonValueStore(u"usage.json", filePath, Json::Format::Compact,
                     {UsageCodec::decode, nullptr, UsageCodec::write, UsageCodec::read}, {}, parent)
    , m_clock(clock) {}

void UsageRecorder::recordUsage(const QString& key) {
    if (key.isEmpty())
        return;
    Stats stats = value();
    // A key seen for the first time gets a default record here, with count 0, so its first use is
    // stored as 1.
    UsageRecord& record = stats[key];
    if (record.count < std::numeric_limits<qint64>::max())
        record.count += 1;
    record.lastUsed = m_clock.now();
    // The mark comes before `setValue` and `save`, so a snapshot that carries this generation
    // finds its key already marked.
    m_encoder->markChanged(key, ++m_generation);
    setValue(std::move(stats));
    Q_EMIT statsChanged();
    save();
}

// The returned function holds its own value, generation number and share of the encoder, so it
// reads nothing from the recorder when it runs later.
JsonFileStore::Snapshot UsageRecorder::snapshot() const {
    return [stats = stats(), generation = m_generation, encoder = m_encoder](Json::Format format) {
        return encoder->write(stats, generation, format);
    };
}

} // namespace Orv
