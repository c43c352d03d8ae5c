// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Core/Commands/CommandAliasCodec.h"
#include "Core/Commands/CommandID.h"
#include "Core/Storage/JsonValueStore.h"

#include <QMap>
#include <QString>

#include <optional>

namespace Orv {

/// The short names the user gives commands. Typing exactly an alias in the
/// root search offers that command's row first.
///
/// Kept in "aliases.json" in the store folder: one object, alias → command
/// id, pretty-printed with sorted keys. Aliases are normalised (lower case,
/// trimmed at both ends; inner spaces and diacritics kept). Each command has
/// at most one alias as far as `setAlias` is concerned; a hand-edited file may
/// give one command several, and `alias` then answers the first in key order,
/// always the same one. A file that is not an object of strings counts as
/// empty. Main thread only.
class CommandAliasStore final : public JsonValueStore<QMap<QString, QString>> {
    Q_OBJECT

public:
    /// Normalised alias → command id, ordered by alias.
    using Aliases = CommandAliasCodec::Aliases;

    /// Reads `filePath`, or "aliases.json" in the store folder when it is empty.
    explicit CommandAliasStore(const QString& filePath = {}, QObject* parent = nullptr);

    /// Every alias.
    const Aliases& aliases() const { return value(); }

    /// Gives `commandID` the alias `alias` (normalised), replacing its earlier
    /// one; a blank alias removes it. An alias that named another command is
    /// taken from it. Saves, also when nothing changed.
    void setAlias(const QString& alias, const CommandID& commandID);

    /// The alias of `commandID`: the first in key order that names it; none
    /// when it has none.
    std::optional<QString> alias(const CommandID& commandID) const;

    /// The command that `text` (normalised) is the alias of; none for a blank
    /// text or no such alias. Whether that command is registered is not checked.
    std::optional<CommandID> commandID(const QString& text) const;

    /// The form aliases are stored and looked up in: lower case, then trimmed
    /// of white space and line breaks at both ends.
    static QString normalize(const QString& text);

Q_SIGNALS:
    /// `aliases` changed.
    void aliasesChanged();
};

} // namespace Orv
