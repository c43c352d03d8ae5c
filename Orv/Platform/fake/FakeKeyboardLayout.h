// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/KeyboardLayout.h"

#include <QHash>

namespace Orv {

/// An in-memory keyboard for tests: keys are added by XKB name with the X
/// keycode they have and the character they type. Main thread only.
class FakeKeyboardLayout final : public KeyboardLayout {
public:
    /// An empty keyboard: no key has a keycode or a character.
    FakeKeyboardLayout() = default;

    /// The US layout of an evdev keyboard: letters, digits and punctuation
    /// type their unshifted character; Space, Escape, Return, Tab, the
    /// arrows, the function keys, the modifiers and Num Lock type nothing.
    static FakeKeyboardLayout usEnglish();

    /// Adds or replaces the key called `xkbKeyName`; an empty `character`
    /// means the key types nothing.
    void setKey(const QByteArray& xkbKeyName, quint32 keycode, const QString& character = {});

    /// Removes the key called `xkbKeyName`.
    void removeKey(const QByteArray& xkbKeyName);

    std::optional<quint32> keycode(QByteArrayView xkbKeyName) const override;
    std::optional<QByteArray> keyName(quint32 keycode) const override;
    std::optional<QString> character(QByteArrayView xkbKeyName) const override;

private:
    struct Key {
        quint32 keycode = 0;
        QString character;
    };
    QHash<QByteArray, Key> m_keys;
};

} // namespace Orv
