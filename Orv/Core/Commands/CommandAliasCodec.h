// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Core/Storage/Json.h"

#include <QJsonValue>
#include <QMap>
#include <QString>

#include <optional>

namespace Orv {

/// The JSON form of "aliases.json": one object mapping each alias to a
/// command id. A file that is not an object of strings is rejected whole.
/// Pure functions; any thread.
class CommandAliasCodec {
public:
    /// Alias → command id, ordered by alias.
    using Aliases = QMap<QString, QString>;

    /// The aliases an alias file holds; nullopt when it holds anything else.
    static std::optional<Aliases> decode(const QJsonValue& json);

    /// The file's contents for `aliases`, written directly.
    static std::optional<QByteArray> write(const Aliases& aliases, Json::Format format);
};

} // namespace Orv
