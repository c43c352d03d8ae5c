/*
 * Keeps a usage count and last-used time per key, stored as a JSON object with one member per key.
 * The two free functions are the converters handed to the JsonValueStore base. Recording changes a
 * copy of the stats, sets it as the new value, signals, then calls save.
 */
#include "Core/UsageRecorder.h"

#include "Core/Clock.h"

#include <QJsonObject>

namespace Orv {

namespace {

std::optional<UsageRecorder::Stats> decodeStats(const QJsonValue& json) {
    if (!json.isObject())
        return std::nullopt;
    UsageRecorder::Stats stats;
    const QJsonObject object = json.toObject();
    for (auto it = object.begin(); it != object.end(); ++it) {
        std::optional<UsageRecord> record = UsageRecord::fromJson(it.value());
        // One unreadable record rejects the whole object, so a partial table is never returned.
        if (!record)
            return std::nullopt;
        stats.insert(it.key(), std::move(*record));
    }
    return stats;
}

QJsonValue encodeStats(const UsageRecorder::Stats& stats) {
    QJsonObject object;
    for (auto it = stats.begin(); it != stats.end(); ++it)
        object.insert(it.key(), it.value().toJson());
    return object;
}

} // namespace

UsageRecorder::UsageRecorder(Clock& clock, const QString& filePath, QObject* parent)
    : JsonValueStore(u"usage.json", filePath, Json::Format::Compact, {decodeStats, encodeStats}, {},
                     parent)
    , m_clock(clock) {}

void UsageRecorder::recordUsage(const QString& key) {
    if (key.isEmpty())
        return;
    Stats stats = value();
    // A key not seen before gets a default record inserted here.
    UsageRecord& record = stats[key];
    record.count += 1;
    record.lastUsed = m_clock.now();
    setValue(std::move(stats));
    Q_EMIT statsChanged();
    save();
}

} // namespace Orv
