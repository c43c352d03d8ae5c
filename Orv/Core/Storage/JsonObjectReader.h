// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Core/Storage/Json.h"

#include <QJsonArray>
#include <QJsonObject>

#include <optional>

namespace Orv {

/// Reads the members of one JSON object with the strict readers of `Json`.
///
/// Lenient per key, strict per value: a missing or null member answers
/// nullopt and the caller supplies its default; a member of the wrong type
/// also answers nullopt and records an error, after which `ok()` is false and
/// the caller discards the whole record. Any thread.
class JsonObjectReader {
public:
    explicit JsonObjectReader(QJsonObject object);

    /// The object being read.
    const QJsonObject& object() const { return m_object; }

    /// Whether `key` is present with a value other than null.
    bool has(QStringView key) const;

    std::optional<bool> boolean(QStringView key);
    std::optional<qint64> integer(QStringView key, qint64 min, qint64 max);
    std::optional<double> number(QStringView key);
    std::optional<QString> string(QStringView key);
    std::optional<QJsonObject> object(QStringView key);
    std::optional<QJsonArray> array(QStringView key);
    std::optional<QDateTime> date(QStringView key);
    std::optional<QUuid> uuid(QStringView key);

    /// `integer` over the whole range of `Int`.
    template <typename Int>
    std::optional<Int> integer(QStringView key) {
        return read<Int>(key, [](const QJsonValue& v) { return Json::toInteger<Int>(v); });
    }

    /// Records a failure found by the caller's own checks (a value out of a
    /// set, say); the first failure is kept.
    void fail(const QString& reason);

    /// False once any member had the wrong type or `fail` was called.
    bool ok() const { return m_error.isEmpty(); }

    /// The first failure, naming its key; empty while `ok()`.
    const QString& error() const { return m_error; }

private:
    template <typename T, typename Convert>
    std::optional<T> read(QStringView key, Convert convert) {
        const QJsonValue value = m_object.value(key);
        if (value.isUndefined() || value.isNull())
            return std::nullopt;
        std::optional<T> result = convert(value);
        if (!result)
            fail(QStringLiteral("unexpected value for key \"%1\"").arg(key));
        return result;
    }

    QJsonObject m_object;
    QString m_error;
};

} // namespace Orv
