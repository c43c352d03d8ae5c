// SPDX-License-Identifier: GPL-3.0-or-later
#include "Shell/Hotkeys/HotkeyManager.h"

#include "Platform/HotkeyGrabber.h"
#include "Shell/Hotkeys/KeyComboDisplay.h"

#include <utility>

namespace Orv {

// Keeps one hot key per owner and can let go of all of them for a while without forgetting them.
// An entry's combination and action outlive its `GlobalHotkey`: suspending destroys only the
// latter, and resuming builds a new one from what the entry kept. Suspensions are counted, so only
// the first releases the keys and only the last to end takes them again.
HotkeyManager::HotkeyManager(HotkeyEventHandler& handler)
    : m_handler(handler) {}

HotkeyManager::~HotkeyManager() {
    unregisterAll();
}

std::optional<HotkeyManager::HotkeyManagerError>
HotkeyManager::registerHotkey(const QString& ownerID, const KeyCombo& combo,
                              HotkeyEventHandler::Action onPress) {
    // This also finds combinations that are not held at the moment, such as during a suspension,
    // which the desktop could not report as taken. The owner's own entry is skipped so that it can
    // be bound again.
    for (const auto& [owner, entry] : m_bindings) {
        if (owner != ownerID && entry.combo == combo)
            return AlreadyBound{combo, owner};
    }
    // The desktop would refuse a second registration of a key this owner
    // already holds: release that one first.
    const auto current = m_bindings.find(ownerID);
    // Compared without the ignored modifiers, so two combinations that differ only in those count
    // as the same key here.
    if (current != m_bindings.end() &&
        current->second.combo.withoutIgnoredModifiers() == combo.withoutIgnoredModifiers())
        m_bindings.erase(current);

    auto hotkey = std::make_unique<GlobalHotkey>(m_handler, combo, onPress);
    // Returning destroys `hotkey`, which also gives back a key that was taken before the handler
    // failed to install.
    if (const auto error = hotkey->registerHotkey())
        return RegistrationFailed{*error};
    // The desktop took it, so it is free; while suspended it stays released.
    if (isSuspended())
        hotkey.reset();
    // Replacing the entry destroys the old hot key, which releases its key.
    m_bindings[ownerID] = Entry{combo, std::move(onPress), std::move(hotkey)};
    return std::nullopt;
}

HotkeyManager::Suspension HotkeyManager::suspend() {
    // With two suspensions the count goes 0, 1, 2 and the keys are released at the first step
    // only. On the way back `resume` returns early at 1 and takes the keys again at 0.
    if (m_suspensions++ == 0) {
        for (auto& [owner, entry] : m_bindings)
            entry.hotkey.reset();
    }
    return Suspension(m_self);
}

void HotkeyManager::resume() {
    if (--m_suspensions > 0)
        return;
    for (auto& [owner, entry] : m_bindings) {
        // An entry that still has its hot key is left alone, as registering the key twice would be
        // refused.
        if (entry.hotkey)
            continue;
        auto hotkey = std::make_unique<GlobalHotkey>(m_handler, entry.combo, entry.onPress);
        if (const auto error = hotkey->registerHotkey()) {
            // Called while `m_bindings` is being walked, so the handler must not remove this
            // owner's entry. The entry stays with a null hot key, and the end of a later
            // suspension tries it again.
            if (m_regrabFailure)
                m_regrabFailure(owner, entry.combo, RegistrationFailed{*error});
            continue;
        }
        entry.hotkey = std::move(hotkey);
    }
}

HotkeyManager::Suspension::Suspension(std::weak_ptr<HotkeyManager*> manager)
    : m_manager(std::move(manager)) {}

// The source is left empty, so its destructor does not lower the count a second time.
HotkeyManager::Suspension::Suspension(Suspension&& other) noexcept
    : m_manager(std::exchange(other.m_manager, {})) {}

HotkeyManager::Suspension& HotkeyManager::Suspension::operator=(Suspension&& other) noexcept {
    if (this != &other) {
        // Ends the suspension held so far before taking over the other. If both belong to the same
        // manager, the count falls from 2 to 1 and no key is taken in between.
        end();
        m_manager = std::exchange(other.m_manager, {});
    }
    return *this;
}

HotkeyManager::Suspension::~Suspension() {
    end();
}

void HotkeyManager::Suspension::end() {
    // Emptying `m_manager` first means each suspension is counted down once at most. The lock
    // fails once the manager is destroyed, and then there is nothing to resume.
    if (const auto manager = std::exchange(m_manager, {}).lock())
        (*manager)->resume();
}

void HotkeyManager::unregister(const QString& ownerID) {
    // Erasing the entry destroys its `GlobalHotkey`, which releases the key. An unknown owner
    // changes nothing.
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

QString HotkeyManager::reasonText(const HotkeyManagerError& error, const KeyCombo& combo) {
    const QString keys = keyComboTextOnUSLayout(combo);
    if (const auto* bound = std::get_if<AlreadyBound>(&error))
        return u"Orv already uses " + keyComboTextOnUSLayout(bound->combo) + u" for " +
               bound->ownerID;
    const GlobalHotkey::HotkeyError& failure = std::get<RegistrationFailed>(error).error;
    // Tested before the status codes below, because this status comes from installing the handler
    // and says nothing about the key itself.
    if (failure.kind == GlobalHotkey::HotkeyError::Kind::handlerFailed)
        return u"the presses of " + keys + u" cannot be read (X error " +
               QString::number(failure.status) + u')';
    switch (failure.status) {
    case HotkeyGrabber::badAccess:
        return u"another program holds " + keys;
    case HotkeyGrabber::noDisplay:
        return u"there is no X11 display to take " + keys + u" on";
    case HotkeyGrabber::keyNotOnKeyboard:
        return u"the keyboard has no key for " + keys;
    case HotkeyGrabber::alreadyRegistered:
        return u"Orv already holds " + keys;
    default:
        return u"the X server refused " + keys + u" (X error " + QString::number(failure.status) +
               u')';
    }
}

} // namespace Orv
