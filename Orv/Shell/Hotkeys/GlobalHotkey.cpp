// SPDX-License-Identifier: GPL-3.0-or-later
#include "Shell/Hotkeys/GlobalHotkey.h"

#include "Platform/HotkeyGrabber.h"
#include "Shell/Hotkeys/HotkeyEventHandler.h"

namespace Orv {

// Ties one key combination to one action for as long as the object lives. `registerHotkey` takes
// an id from the shared handler, files the action under it, asks the grabber for the key and then
// makes sure the handler is installed. The destructor undoes whichever of these steps took place.
QString GlobalHotkey::HotkeyError::debugText() const {
    const QString name = kind == Kind::registerFailed ? QStringLiteral("registerFailed")
                                                      : QStringLiteral("handlerFailed");
    return name + QLatin1Char('(') + QString::number(status) + QLatin1Char(')');
}

GlobalHotkey::GlobalHotkey(HotkeyEventHandler& handler, const KeyCombo& combo,
                           HotkeyEventHandler::Action onPress)
    : m_handler(handler)
    , m_combo(combo)
    , m_onPress(std::move(onPress)) {}

GlobalHotkey::~GlobalHotkey() {
    if (m_hotkeyRef)
        m_handler.grabber().unregisterHotkey(*m_hotkeyRef);
    // Ids start at 1, so 0 means `registerHotkey` never ran.
    if (m_hotkeyID != 0)
        m_handler.removeAction(m_hotkeyID);
}

std::optional<GlobalHotkey::HotkeyError> GlobalHotkey::registerHotkey() {
    m_hotkeyID = m_handler.takeNextID();
    // The action is filed before the key is taken, so a press finds it from the start.
    m_handler.setAction(m_hotkeyID, m_onPress);
    const HotkeyGrabber::Registration registration =
        m_handler.grabber().registerHotkey(m_combo, m_hotkeyID);
    // A success without a reference also counts as refused, since nothing could be unregistered
    // later.
    if (registration.status != HotkeyGrabber::success || !registration.reference) {
        m_handler.removeAction(m_hotkeyID);
        return HotkeyError{HotkeyError::Kind::registerFailed, registration.status};
    }
    // Kept before `install` runs, so the destructor releases the key even after `handlerFailed`.
    m_hotkeyRef = registration.reference;
    if (const auto status = m_handler.install())
        return HotkeyError{HotkeyError::Kind::handlerFailed, *status};
    return std::nullopt;
}

} // namespace Orv
