// SPDX-License-Identifier: GPL-3.0-or-later
#include "Core/Storage/JsonObjectReader.h"

namespace Orv {

// Each typed reader hands its key and a converter to the header's `read`, which looks the member
// up and answers nullopt for a missing or null one without recording anything. Only a present
// value that its converter refuses goes on to `fail`. The failure text is the one state the calls
// share, so a caller can read every member in any order and check `ok()` once before using the
// record.
JsonObjectReader::JsonObjectReader(QJsonObject object)
    : m_object(std::move(object)) {}

bool JsonObjectReader::has(QStringView key) const {
    const QJsonValue value = m_object.value(key);
    // `value` gives undefined for a missing key. With {"a": null, "b": 0}, "a" and "c" both answer
    // false and "b" answers true.
    return !value.isUndefined() && !value.isNull();
}

std::optional<bool> JsonObjectReader::boolean(QStringView key) {
    return read<bool>(key, Json::toBool);
}

std::optional<qint64> JsonObjectReader::integer(QStringView key, qint64 min, qint64 max) {
    return read<qint64>(key, [&](const QJsonValue& v) { return Json::toInteger(v, min, max); });
}

std::optional<double> JsonObjectReader::number(QStringView key) {
    return read<double>(key, Json::toDouble);
}

std::optional<QString> JsonObjectReader::string(QStringView key) {
    return read<QString>(key, Json::toString);
}

std::optional<QJsonObject> JsonObjectReader::object(QStringView key) {
    return read<QJsonObject>(key, [](const QJsonValue& v) {
        // `toObject` turns a value of another type into an empty object, so without the type check
        // a wrong type would pass as data instead of an error.
        return v.isObject() ? std::optional(v.toObject()) : std::nullopt;
    });
}

std::optional<QJsonArray> JsonObjectReader::array(QStringView key) {
    return read<QJsonArray>(key, [](const QJsonValue& v) {
        return v.isArray() ? std::optional(v.toArray()) : std::nullopt;
    });
}

std::optional<QDateTime> JsonObjectReader::date(QStringView key) {
    return read<QDateTime>(key, Json::toDate);
}

std::optional<QUuid> JsonObjectReader::uuid(QStringView key) {
    return read<QUuid>(key, Json::toUuid);
}

void JsonObjectReader::fail(const QString& reason) {
    // An empty text means `ok()`, so `reason` must not be empty.
    if (m_error.isEmpty())
        m_error = reason;
}

} // namespace Orv
