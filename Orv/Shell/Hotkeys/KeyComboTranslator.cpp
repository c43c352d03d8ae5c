// SPDX-License-Identifier: GPL-3.0-or-later
#include "Shell/Hotkeys/KeyComboTranslator.h"

#include "Core/Keyboard/KeyMap.h"
#include "Core/Keyboard/ModifierGlyphs.h"
#include "Platform/KeyboardLayout.h"
#include "Shell/Hotkeys/KeyComboDisplay.h"

#include <QKeyEvent>

namespace Orv {

namespace {

// Turns key presses into stored key combinations, and combinations into display text, both against
// one keyboard layout held by reference. A press is first screened for modifier and lock keys,
// then resolved to a key code from its native scan code or, failing that, from its Qt key, and
// last paired with its modifier mask.
bool isModifierOrLockKey(int key) {
    switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Meta:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_Hyper_L:
    case Qt::Key_Hyper_R:
    case Qt::Key_Mode_switch:
        return true;
    default:
        return false;
    }
}

} // namespace

KeyComboTranslator::KeyComboTranslator(const KeyboardLayout& layout, QObject* parent)
    : QObject(parent)
    , m_layout(layout) {}

QString KeyComboTranslator::displayString(const KeyCombo& combo) const {
    return keyComboDisplayString(combo, m_layout);
}

std::optional<KeyCombo> KeyComboTranslator::comboForKeyPress(const QKeyEvent& event) const {
    if (isModifierOrLockKey(event.key()))
        return std::nullopt;
    std::optional<quint32> keyCode;
    if (event.nativeScanCode() != 0)
        keyCode = m_layout.virtualKeyForKeycode(event.nativeScanCode());
    // Reached when the event carries no scan code, and also when the layout has no key code for
    // the one it carries.
    if (!keyCode) {
        keyCode =
            KeyMap::virtualKeyCodeForQtKey(event.key(), event.modifiers() & Qt::KeypadModifier);
    }
    if (!keyCode)
        return std::nullopt;
    return KeyCombo{*keyCode, keyComboModifierMask(event.modifiers())};
}

} // namespace Orv
