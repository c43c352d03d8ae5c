// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Core/Keyboard/KeyCombo.h"

#include <QObject>
#include <QtQml/qqml.h>

#include <optional>

class QKeyEvent;

namespace Orv {

class KeyboardLayout;

/// Key combinations for the views: their display text on the current layout,
/// and the combination a key press makes. Given to the QML views by the
/// application (a view cannot create one). Main thread only.
class KeyComboTranslator : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Given to the views by the application")

public:
    /// Names keys with `layout`, which must outlive this object.
    explicit KeyComboTranslator(const KeyboardLayout& layout, QObject* parent = nullptr);

    /// The text shown for `combo`, for example "⇧⌘Space".
    Q_INVOKABLE QString displayString(const Orv::KeyCombo& combo) const;

    /// The combination `event` makes: the stored code of the key and the four
    /// modifier bits (Ctrl is Command, Super is Control, Alt is Option). The key
    /// comes from the event's X keycode where it has one, so the combination
    /// names the key's place whatever the layout; else from what it typed.
    /// Lock and keypad states are dropped. None when the key is a modifier or
    /// lock key (which only change the state) or has no stored code.
    std::optional<KeyCombo> comboForKeyPress(const QKeyEvent& event) const;

private:
    const KeyboardLayout& m_layout;
};

} // namespace Orv
