// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Core/Keyboard/KeyMap.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>

namespace Orv {

/// The current keyboard mapping of the desktop: which X keycode each XKB key
/// name has and what each key types on the current layout.
///
/// Together with `KeyMap` it translates a stored virtual key code to an X
/// keycode and back. Main thread only.
class KeyboardLayout {
public:
    virtual ~KeyboardLayout() = default;

    /// The X keycode of the key called `xkbKeyName` in the current keymap, or
    /// none when the keyboard has no such key.
    virtual std::optional<quint32> keycode(QByteArrayView xkbKeyName) const = 0;

    /// The XKB name of X keycode `keycode`, or none.
    virtual std::optional<QByteArray> keyName(quint32 keycode) const = 0;

    /// What the key called `xkbKeyName` types without modifiers on the current
    /// layout (group), as it comes: "f" for the key of F on a US layout. None
    /// when the key types nothing (a dead key, a function or modifier key).
    virtual std::optional<QString> character(QByteArrayView xkbKeyName) const = 0;

    /// The X keycode of the key at stored virtual key code `virtualKeyCode`.
    std::optional<quint32> keycodeForVirtualKey(quint32 virtualKeyCode) const {
        const auto name = KeyMap::xkbKeyName(virtualKeyCode);
        return name ? keycode(*name) : std::nullopt;
    }

    /// The stored virtual key code of X keycode `keycode`, or none.
    std::optional<quint32> virtualKeyForKeycode(quint32 keycode) const {
        const auto name = keyName(keycode);
        return name ? KeyMap::virtualKeyCode(*name) : std::nullopt;
    }
};

} // namespace Orv
