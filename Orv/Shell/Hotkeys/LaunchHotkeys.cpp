// SPDX-License-Identifier: GPL-3.0-or-later
#include "Shell/Hotkeys/LaunchHotkeys.h"

#include "Core/Settings/SettingsStore.h"
#include "Shell/ShellLogging.h"

#include <utility>

namespace Orv {

LaunchHotkeys::LaunchHotkeys(HotkeyManager& manager, const SettingsStore& settings)
    : m_manager(manager)
    , m_settings(settings) {
    // A key taken again after a recording is refused as one at launch is.
    m_manager.setRegrabFailureHandler([this](const QString& owner, const KeyCombo& combo,
                                             const HotkeyManager::HotkeyManagerError& error) {
        qCWarning(lcHotkeys).noquote()
            << failureLogPrefix(owner) + HotkeyManager::reasonText(error, combo);
    });
}

LaunchHotkeys::~LaunchHotkeys() {
    m_manager.setRegrabFailureHandler({});
}

void LaunchHotkeys::add(Binding binding) {
    m_bindings.append(std::move(binding));
}

void LaunchHotkeys::registerAll() {
    for (const Binding& binding : std::as_const(m_bindings)) {
        const KeyCombo configured = m_settings.record().*binding.field;
        const auto error = m_manager.registerHotkey(binding.ownerID, configured, binding.action);
        if (!error)
            continue;
        qCWarning(lcHotkeys).noquote()
            << failureLogPrefix(binding.ownerID) + HotkeyManager::reasonText(*error, configured);
        // Only the live binding falls back; the settings keep the user's choice.
        const KeyCombo fallback = SettingsRecord::defaults().*binding.field;
        if (configured == fallback)
            continue;
        // A refused default leaves the action without a key until the settings bind one.
        (void)m_manager.registerHotkey(binding.ownerID, fallback, binding.action);
    }
}

std::optional<HotkeyManager::HotkeyManagerError> LaunchHotkeys::rebind(const QString& ownerID,
                                                                       const KeyCombo& combo) {
    const Binding* bound = binding(ownerID);
    Q_ASSERT(bound);
    if (!bound)
        return std::nullopt;
    return m_manager.registerHotkey(ownerID, combo, bound->action);
}

const LaunchHotkeys::Binding* LaunchHotkeys::binding(const QString& ownerID) const {
    for (const Binding& binding : m_bindings) {
        if (binding.ownerID == ownerID)
            return &binding;
    }
    return nullptr;
}

QString LaunchHotkeys::failureLogPrefix(const QString& ownerID) const {
    const Binding* bound = binding(ownerID);
    return u"orv: " + (bound ? bound->name : ownerID) + u" hotkey registration failed: ";
}

} // namespace Orv
