// SPDX-License-Identifier: GPL-3.0-or-later
#include "Core/Search/UsageCodec.h"

#include "Core/Storage/Json.h"

namespace Orv {

std::optional<UsageCodec::Stats> UsageCodec::decode(const QJsonValue& json) {
    return Json::toMap<Stats>(json, UsageRecord::fromJson);
}

QJsonValue UsageCodec::encode(const Stats& stats) {
    return Json::fromMap(stats, [](const UsageRecord& record) { return record.toJson(); });
}

} // namespace Orv
