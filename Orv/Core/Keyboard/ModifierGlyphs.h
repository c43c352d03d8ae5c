// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <Qt>

namespace Orv {

// The one order in which modifier glyphs are shown, shared by the stored hot
// keys and by the shortcut badges of actions. Pure functions; any thread.

/// "⌃" for Control, "⌥" for Option, "⇧" for Shift and "⌘" for Command, always
/// in that order, for the `KeyCombo::Modifier` bits set in `keyComboMask`;
/// other bits are ignored.
QString modifierGlyphs(quint64 keyComboMask);

/// The `KeyCombo::Modifier` bits of Qt's `modifiers`, following the keyboard
/// convention: Ctrl is Command, Meta (Super) is Control, Alt is Option. Other
/// modifiers (the keypad flag, AltGr) are dropped.
quint64 keyComboModifierMask(Qt::KeyboardModifiers modifiers);

} // namespace Orv
