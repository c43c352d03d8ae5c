// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QtGlobal>

#include <optional>

namespace Orv::KeyMap {

/// The one translation between the key codes Orv stores and the keys of the
/// Linux desktop. Stored key combinations keep the settings format's virtual
/// key codes, which name a key by its place on the keyboard (0 is the key of
/// A on a US layout).
/// XKB key names ("AC01") name the same places, so a virtual key code maps to
/// one XKB key name; the current keymap turns that name into an X keycode and
/// a character (see `KeyboardLayout`). `Qt::Key` values name what a key types,
/// so they map to the place of that symbol on a US layout: the fallback for key
/// events that carry no X keycode (offscreen, tests). Pure tables; any thread.

/// The virtual key code of Escape.
inline constexpr quint32 escapeKeyCode = 53;

/// The XKB key name of the key at `virtualKeyCode`'s place, or none for a
/// code no keyboard key has.
std::optional<QByteArray> xkbKeyName(quint32 virtualKeyCode);

/// The virtual key code of the key called `xkbKeyName`, or none when the key
/// has no virtual key code.
std::optional<quint32> virtualKeyCode(QByteArrayView xkbKeyName);

/// What the key at `virtualKeyCode` types on a US layout without modifiers
/// (`Qt::Key_A` for 0), or none. Keypad keys answer their symbol (`Qt::Key_1`);
/// `isKeypadKey` tells them apart.
std::optional<int> qtKey(quint32 virtualKeyCode);

/// Whether `virtualKeyCode` is a key of the numeric keypad.
bool isKeypadKey(quint32 virtualKeyCode);

/// The virtual key code of the US-layout key that types `qtKey`, shifted or
/// not (`Qt::Key_Exclam` gives the key of 1); `keypad` picks the keypad's key
/// where both have one (a key event's `Qt::KeypadModifier`). None for a key
/// Orv cannot store.
std::optional<quint32> virtualKeyCodeForQtKey(int qtKey, bool keypad);

} // namespace Orv::KeyMap
