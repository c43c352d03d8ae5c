// SPDX-License-Identifier: GPL-3.0-or-later
#include "Core/Search/UsageRecord.h"

#include "Core/Storage/Json.h"
#include "Core/Storage/JsonObjectReader.h"

#include <QJsonObject>

namespace Orv {

// `QJsonObject` keeps its members sorted by key, so the order written here has no effect;
// `appendJson` has to follow that sorted order itself.
QJsonValue UsageRecord::toJson() const {
    return QJsonObject{
        {QStringLiteral("count"), count},
        {QStringLiteral("lastUsed"), Json::toReferenceSeconds(lastUsed)},
    };
}

// The opening brace is appended before anything can fail, so after a false return `out` ends in a
// partial object that the caller has to discard.
bool UsageRecord::appendJson(QByteArray& out, Json::Format format, int depth) const {
    // `toJson`'s members in key order.
    out += '{';
    // An integer is finite, so this result needs no check, unlike the date's below.
    Json::appendMember(out, true, u"count", QJsonValue(count), format, depth);
    if (!Json::appendMember(out, false, u"lastUsed", Json::toReferenceSeconds(lastUsed), format,
                            depth))
        return false;
    Json::closeObject(out, false, format, depth);
    return true;
}

std::optional<UsageRecord> UsageRecord::fromJson(const QJsonValue& json) {
    if (!json.isObject())
        return std::nullopt;
    JsonObjectReader reader(json.toObject());
    const std::optional<qint64> count = reader.integer<qint64>(u"count");
    const std::optional<QDateTime> lastUsed = reader.date(u"lastUsed");
    // A lone {"count": 3} gives none rather than a record without a date.
    if (!reader.ok() || !count || !lastUsed)
        return std::nullopt;
    return UsageRecord{*count, *lastUsed};
}

} // namespace Orv
