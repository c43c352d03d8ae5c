// SPDX-License-Identifier: GPL-3.0-or-later
#include "Shell/Hotkeys/LaunchHotkeys.h"

#include "Core/Settings/SettingsStore.h"
#include "Shell/ShellLogging.h"

#include <QPointer>

#include <utility>

namespace Orv {

// Holds the hot-key bindings and passes them to the hot-key manager, either all together or one at
// a time through the closure handed out for each. Bindings have to be added before the common
// registration, which walks only the list as it stands then. The object also supplies the
// manager's handler for failed regrabs, so launch and regrab refusals share one log format.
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
    // The handler captures this object and the manager outlives it, so the handler has to go
    // first.
    m_manager.setRegrabFailureHandler({});
}

LaunchHotkeys::Rebind LaunchHotkeys::add(Binding binding) {
    // Copies the owner id and action, because the binding itself is moved into the list below.
    Rebind rebind = [self = QPointer(this), ownerID = binding.ownerID, action = binding.action](
                        const KeyCombo& combo) -> std::optional<HotkeyManager::HotkeyManagerError> {
        if (!self)
            return std::nullopt;
        return self->m_manager.registerHotkey(ownerID, combo, action);
    };
    m_bindings.append(std::move(binding));
    return rebind;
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
        // When the refused combination already is the default, a second attempt would only repeat
        // the request.
        if (configured == fallback)
            continue;
        // A refused default leaves the action without a key until the settings bind one.
        (void)m_manager.registerHotkey(binding.ownerID, fallback, binding.action);
    }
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
    // An owner without a binding is logged under its raw id.
    return u"orv: " + (bound ? bound->name : ownerID) + u" hotkey registration failed: ";
}

} // namespace Orv
