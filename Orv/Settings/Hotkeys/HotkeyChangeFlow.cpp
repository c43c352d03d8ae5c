// SPDX-License-Identifier: GPL-3.0-or-later
#include "Settings/Hotkeys/HotkeyChangeFlow.h"

#include "Core/Settings/SettingsStore.h"

#include <utility>

namespace Orv {

// Ties one KeyCombo field of the settings record to the hook that binds it. Because the field is
// chosen by a member pointer, the same code stores, reads and compares whichever hot key it was
// built for, and the defaults are read through the same pointer.
HotkeyChangeFlow::HotkeyChangeFlow(SettingsStore& store, KeyCombo SettingsRecord::*setting,
                                   SettingsCallbacks::ComboChange bind, QString failureNote)
    : m_store(store)
    , m_setting(setting)
    , m_bind(std::move(bind))
    , m_failureNote(std::move(failureNote)) {}

QString HotkeyChangeFlow::change(const KeyCombo& combo) const {
    m_store.updateRecord([&](SettingsRecord& record) { record.*m_setting = combo; });
    // Without a hook there is nothing to refuse the combination, so the change counts as a
    // success.
    const auto error = m_bind ? m_bind(combo) : std::nullopt;
    if (!error)
        return {};
    if (std::holds_alternative<HotkeyManager::AlreadyBound>(*error))
        return alreadyInUseNote;
    return m_failureNote;
}

KeyCombo HotkeyChangeFlow::current() const {
    return m_store.record().*m_setting;
}

KeyCombo HotkeyChangeFlow::defaultCombo() const {
    return SettingsRecord::defaults().*m_setting;
}

bool HotkeyChangeFlow::isDefault() const {
    // Key code and mask, every bit of it: nothing else is in a combination.
    return current() == defaultCombo();
}

} // namespace Orv
