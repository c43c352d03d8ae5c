// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Core/Keyboard/KeyCombo.h"

#include <QString>

#include <optional>

namespace Orv {

class KeyboardLayout;

// How key combinations are shown to the user: modifier glyphs then the key's
// name, for example "⇧⌘Space". Main thread (the views call them).

/// The text shown for `combo`: "⌃" for Control, "⌥" for Option, "⇧" for Shift
/// and "⌘" for Command, always in that order, then `keyName` of its key.
/// Other bits of the mask are ignored.
QString keyComboDisplayString(const KeyCombo& combo, const KeyboardLayout& layout);

/// The name of the key at `keyCode`: a fixed name for Return, Tab, Space,
/// Delete, Escape, the arrows and F1 to F12; else what the key types on the
/// current layout, in upper case; else "Key " and the code in decimal.
QString keyName(quint32 keyCode, const KeyboardLayout& layout);

/// What the key at `keyCode` types on the current layout without modifiers,
/// or none: for a key code no key has, a dead key, or a key that types only
/// a control character.
std::optional<QString> keyboardLayoutCharacter(quint32 keyCode, const KeyboardLayout& layout);

} // namespace Orv
