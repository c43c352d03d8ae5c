// SPDX-License-Identifier: GPL-3.0-or-later
#include "Core/Commands/CommandAliasStore.h"

#include "Core/Commands/CommandAliasCodec.h"

namespace Orv {

// Keeps the alias map in a JSON store and looks it up in both directions. setAlias and commandID
// both normalise their text, so typing " CP " finds an alias set as "cp".
CommandAliasStore::CommandAliasStore(const QString& filePath, QObject* parent)
    : JsonValueStore(u"aliases.json", filePath, Json::Format::Pretty,
                     {CommandAliasCodec::decode, nullptr, CommandAliasCodec::write}, {}, parent) {}

QString CommandAliasStore::normalize(const QString& text) {
    return text.toLower().trimmed();
}

void CommandAliasStore::setAlias(const QString& alias, const CommandID& commandID) {
    const QString normalized = normalize(alias);
    Aliases aliases = value();
    // Also drops further aliases of the command that a hand-edited file may hold.
    aliases.removeIf([&](const auto& entry) { return entry.value() == commandID.value; });
    // Inserted after the removal, which would otherwise drop the new entry too. If "cp" named
    // another command, the insert overwrites that key and leaves the other command without it.
    if (!normalized.isEmpty())
        aliases.insert(normalized, commandID.value);
    if (setValue(std::move(aliases)))
        Q_EMIT aliasesChanged();
    save();
}

std::optional<QString> CommandAliasStore::alias(const CommandID& commandID) const {
    const Aliases& aliases = value();
    // The map is keyed by alias, so finding one by command takes a linear scan.
    for (auto it = aliases.begin(); it != aliases.end(); ++it) {
        if (it.value() == commandID.value)
            return it.key();
    }
    return std::nullopt;
}

std::optional<CommandID> CommandAliasStore::commandID(const QString& text) const {
    const QString normalized = normalize(text);
    // Blank text stops here, so an empty key in a hand-edited file is never matched.
    if (normalized.isEmpty())
        return std::nullopt;
    const auto it = value().constFind(normalized);
    if (it == value().cend())
        return std::nullopt;
    return CommandID(it.value());
}

} // namespace Orv
