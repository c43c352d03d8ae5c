// SPDX-License-Identifier: GPL-3.0-or-later
#include "Core/Commands/CommandAliasCodec.h"

namespace Orv {

// Converts the alias map to and from JSON through the shared map helpers, reading and writing each
// command id as a string.
std::optional<CommandAliasCodec::Aliases> CommandAliasCodec::decode(const QJsonValue& json) {
    return Json::toMap<Aliases>(json, Json::toString);
}

std::optional<QByteArray> CommandAliasCodec::write(const Aliases& aliases, Json::Format format) {
    return Json::encodeMap(
        aliases, [](const QString& commandID) { return QJsonValue(commandID); }, format);
}

} // namespace Orv
