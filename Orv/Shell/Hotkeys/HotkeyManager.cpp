// SPDX-License-Identifier: GPL-3.0-or-later
#include "Shell/Hotkeys/HotkeyManager.h"

namespace Orv {

HotkeyManager::HotkeyManager(HotkeyEventHandler& handler)
    : m_handler(handler) {}

HotkeyManager::~HotkeyManager() {
    unregisterAll();
}

std::optional<HotkeyManager::HotkeyManagerError>
HotkeyManager::registerHotkey(const QString& ownerID, const KeyCombo& combo,
                              HotkeyEventHandler::Action onPress) {
    for (const auto& [owner, entry] : m_bindings) {
        if (owner != ownerID && entry.combo == combo)
            return AlreadyBound{combo, owner};
    }
    // The desktop would refuse a second registration of a key this owner
    // already holds: release that one first.
    const auto current = m_bindings.find(ownerID);
    if (current != m_bindings.end() &&
        current->second.combo.withoutIgnoredModifiers() == combo.withoutIgnoredModifiers())
        m_bindings.erase(current);

    auto hotkey = std::make_unique<GlobalHotkey>(m_handler, combo, std::move(onPress));
    if (const auto error = hotkey->registerHotkey())
        return RegistrationFailed{*error};
    // Replacing the entry destroys the old hot key, which releases its key.
    m_bindings[ownerID] = Entry{combo, std::move(hotkey)};
    return std::nullopt;
}

void HotkeyManager::unregister(const QString& ownerID) {
    m_bindings.erase(ownerID);
}

void HotkeyManager::unregisterAll() {
    m_bindings.clear();
}

QString HotkeyManager::debugText(const HotkeyManagerError& error) {
    if (const auto* bound = std::get_if<AlreadyBound>(&error)) {
        return QStringLiteral("alreadyBound(keyCode: %1, modifierMask: %2, ownerID: %3)")
            .arg(bound->combo.keyCode)
            .arg(bound->combo.modifierMask)
            .arg(bound->ownerID);
    }
    return QStringLiteral("registrationFailed(") +
           std::get<RegistrationFailed>(error).error.debugText() + QLatin1Char(')');
}

} // namespace Orv
