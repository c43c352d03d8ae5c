// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHashFunctions>
#include <QObject>
#include <QtGlobal>

namespace Orv {

/// One global hot key: a key and a set of modifier keys.
///
/// Stored values keep the virtual key codes of the settings format (49 =
/// Space, 3 = F) and modifier-flag bits, so settings files stay portable. On
/// Linux, Command means Ctrl, Control means Super, Option means Alt and Shift
/// means Shift (the `KeyMap` module does the translation). Plain value; any thread. A
/// gadget so that QML views can hold and pass it (`keyCombo` in `Orv.Shell`).
struct KeyCombo {
    Q_GADGET

public:
    /// Modifier bits that carry meaning; other bits in a stored mask are kept
    /// but ignored by display and registration.
    enum Modifier : quint64 {
        Shift = 0x20000,
        Control = 0x40000,
        Option = 0x80000,
        Command = 0x100000,
    };
    /// The four `Modifier` bits together.
    static constexpr quint64 meaningfulModifiers = Shift | Control | Option | Command;

    /// The virtual key code of the key, as the settings format stores it.
    quint32 keyCode = 0;
    /// Modifier flags in the bits of `Modifier`.
    quint64 modifierMask = 0;

    /// This combination with the ignored modifier bits cleared: what display
    /// and registration see, so two combos equal in this form are one hot key.
    constexpr KeyCombo withoutIgnoredModifiers() const {
        return {keyCode, modifierMask & meaningfulModifiers};
    }

    friend bool operator==(const KeyCombo&, const KeyCombo&) = default;
};

inline size_t qHash(const KeyCombo& combo, size_t seed = 0) {
    return qHashMulti(seed, combo.keyCode, combo.modifierMask);
}

} // namespace Orv
