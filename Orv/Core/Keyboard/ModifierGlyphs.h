// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <Qt>

namespace Orv {

// The one way modifiers are named in a key combination's text, shared by the
// stored hot keys and by the shortcut badges of actions. Pure functions; any
// thread.

/// The keys a Linux user presses for the `KeyCombo::Modifier` bits set in
/// `keyComboMask`, as the desktop names them and each followed by "+":
/// "Ctrl+" for Command, "Alt+" for Option, "Shift+" for Shift and "Super+"
/// for Control, always in that order ("Ctrl+Shift+"); other bits are
/// ignored. A combination's text is this prefix and then its key.
QString modifierPrefix(quint64 keyComboMask);

/// The `KeyCombo::Modifier` bits of Qt's `modifiers`, following the keyboard
/// convention: Ctrl is Command, Meta (Super) is Control, Alt is Option. Other
/// modifiers (the keypad flag, AltGr) are dropped.
quint64 keyComboModifierMask(Qt::KeyboardModifiers modifiers);

} // namespace Orv
