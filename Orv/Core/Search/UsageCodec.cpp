// SPDX-License-Identifier: GPL-3.0-or-later
#include "Core/Search/UsageCodec.h"

namespace Orv {

std::optional<UsageCodec::Stats> UsageCodec::decode(const QJsonValue& json) {
    return Json::toMap<Stats>(json, UsageRecord::fromJson);
}

std::optional<QByteArray> UsageCodec::write(const Stats& stats, Json::Format format) {
    return Json::encodeMapWith(
        stats,
        [](std::string& out, const UsageRecord& record, Json::Format f, int depth) {
            return record.appendJson(out, f, depth);
        },
        format);
}

} // namespace Orv
