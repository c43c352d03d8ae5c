// SPDX-License-Identifier: GPL-3.0-or-later
#include "Core/Settings/SettingsStore.h"

#include "Core/Settings/SettingsCodec.h"

namespace Orv {

SettingsStore::SettingsStore(const QString& filePath, QObject* parent)
    : JsonValueStore(u"settings.json", filePath, Json::Format::Pretty,
                     {SettingsCodec::decode, SettingsCodec::encode}, SettingsRecord::defaults(),
                     parent) {}

void SettingsStore::setRecord(SettingsRecord record) {
    if (setValue(std::move(record)))
        Q_EMIT recordChanged();
}

bool SettingsStore::updateRecord(const std::function<void(SettingsRecord&)>& change) {
    // `record()` refers to the live value, so `change` edits a copy and the old record stays there
    // to compare with.
    SettingsRecord copy = record();
    change(copy);
    if (copy == record())
        return false;
    // `recordChanged` goes out from here, so directly connected slots run before the save is
    // requested.
    setRecord(std::move(copy));
    save();
    return true;
}

} // namespace Orv
