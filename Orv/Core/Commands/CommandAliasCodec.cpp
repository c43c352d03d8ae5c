// SPDX-License-Identifier: GPL-3.0-or-later
#include "Core/Commands/CommandAliasCodec.h"

#include "Core/Storage/Json.h"

namespace Orv {

std::optional<CommandAliasCodec::Aliases> CommandAliasCodec::decode(const QJsonValue& json) {
    return Json::toMap<Aliases>(json, Json::toString);
}

QJsonValue CommandAliasCodec::encode(const Aliases& aliases) {
    return Json::fromMap(aliases, [](const QString& commandID) { return commandID; });
}

} // namespace Orv
