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

    /// The records of a file in the compact form `write` gives, read straight
    /// from its bytes (a usage file may hold hundreds of thousands of keys).
    /// Nullopt for anything else (other spacing, member order or escapes,
    /// extra members, a key twice, a value `decode` would refuse), which
    /// `decode` then reads or refuses: what this reads, `decode` reads alike.
    static std::optional<Stats> read(const QByteArray& bytes);

    /// The file's contents for `stats`, written directly (a usage file may
    /// hold hundreds of thousands of keys).
    static std::optional<QByteArray> write(const Stats& stats, Json::Format format);
};

} // namespace Orv
