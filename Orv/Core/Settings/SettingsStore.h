// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Core/Settings/SettingsRecord.h"
#include "Core/Storage/JsonValueStore.h"

#include <functional>

namespace Orv {

/// The user's settings, the one configuration there is. Read from
/// "settings.json" in the store folder at creation (the defaults when the file
/// is missing or unreadable, silently) and written back pretty-printed with
/// sorted keys through the coalesced save. Main thread only.
class SettingsStore final : public JsonValueStore<SettingsRecord> {
    Q_OBJECT

public:
    /// Reads `filePath`, or "settings.json" in the store folder when it is empty.
    explicit SettingsStore(const QString& filePath = {}, QObject* parent = nullptr);

    /// The current settings.
    const SettingsRecord& record() const { return value(); }

    /// Replaces the settings; `recordChanged` is emitted only when `record`
    /// differs from the current one. Does not save: bindings store through it
    /// and a later change saves.
    void setRecord(SettingsRecord record);

    /// The way to change settings: applies `change` to a copy of the record
    /// and, when the copy differs, stores it and saves. Returns whether it did.
    bool updateRecord(const std::function<void(SettingsRecord&)>& change);

Q_SIGNALS:
    /// `record` changed.
    void recordChanged();
};

} // namespace Orv
