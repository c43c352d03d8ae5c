// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Core/Settings/SettingsRecord.h"

#include <QJsonValue>

#include <optional>

namespace Orv {

/// The JSON form of "settings.json". Pure functions; any thread.
///
/// Lenient per key, strict per value: a key that is missing or null takes its
/// default (inside "focus", its absent-key value; a missing or null "focus"
/// takes `FocusSettings::defaults()`), while a value of the wrong type, a key
/// combination without both "keyCode" and "modifierMask" or a panel position
/// without both "x" and "y" rejects the whole file. Unknown keys are ignored.
class SettingsCodec {
public:
    /// The record a settings file holds; nullopt when any value is unreadable.
    static std::optional<SettingsRecord> decode(const QJsonValue& json);

    /// The file's contents for `record`: every field under its own name, sets
    /// as sorted arrays, and no key at all for a focus target that is not set.
    static QJsonValue encode(const SettingsRecord& record);
};

} // namespace Orv
