// SPDX-License-Identifier: GPL-3.0-or-later
#include "Core/Search/UsageRecorder.h"

#include "Core/Async/Clock.h"

namespace Orv {

namespace {

std::optional<UsageRecorder::Stats> decodeStats(const QJsonValue& json) {
    return Json::toMap<UsageRecorder::Stats>(json, UsageRecord::fromJson);
}

QJsonValue encodeStats(const UsageRecorder::Stats& stats) {
    return Json::fromMap(stats, [](const UsageRecord& record) { return record.toJson(); });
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
    UsageRecord& record = stats[key];
    record.count += 1;
    record.lastUsed = m_clock.now();
    setValue(std::move(stats));
    Q_EMIT statsChanged();
    save();
}

} // namespace Orv
