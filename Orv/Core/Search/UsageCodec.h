// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Core/Search/UsageRecord.h"
#include "Core/Storage/Json.h"

#include <QHash>
#include <QJsonValue>
#include <QString>

#include <optional>

namespace Orv {

/// The JSON form of "usage.json": one object mapping each usage key to its
/// `UsageRecord`. A file with any record it cannot read is rejected whole.
/// Pure functions; any thread.
class UsageCodec {
public:
    /// Usage key → record.
    using Stats = QHash<QString, UsageRecord>;

    /// The records a usage file holds; nullopt when any of them is unreadable.
    static std::optional<Stats> decode(const QJsonValue& json);

    /// The file's contents for `stats`, written directly (a usage file may
    /// hold hundreds of thousands of keys).
    static std::optional<QByteArray> write(const Stats& stats, Json::Format format);
};

} // namespace Orv
