// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Core/Storage/Json.h"

#include <QDateTime>
#include <QJsonValue>

#include <optional>

namespace Orv {

/// How often and when the user last ran one result. Plain value; any thread.
struct UsageRecord {
    /// Number of recorded uses.
    qint64 count = 0;
    /// Time of the latest recorded use, in UTC.
    QDateTime lastUsed;

    /// {"count": integer, "lastUsed": seconds since 2001-01-01T00:00:00Z}.
    QJsonValue toJson() const;

    /// Appends what `Json::encode` writes for `toJson()` as a value at
    /// `depth`, without building the object: a usage file holds a record for
    /// every result ever run. False when the date is no finite number.
    bool appendJson(QByteArray& out, Json::Format format, int depth) const;

    /// Reads `toJson`'s form; both keys are required and extra keys ignored.
    static std::optional<UsageRecord> fromJson(const QJsonValue& json);

    friend bool operator==(const UsageRecord&, const UsageRecord&) = default;
};

} // namespace Orv
