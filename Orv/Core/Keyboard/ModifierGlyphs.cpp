// SPDX-License-Identifier: GPL-3.0-or-later
#include "Core/Keyboard/ModifierGlyphs.h"

#include "Core/Keyboard/KeyCombo.h"

namespace Orv {

namespace {

struct ModifierName {
    KeyCombo::Modifier modifier;
    const char16_t* name;
};

// Always in this order, whatever order the bits were set in. Command is
// pressed as Ctrl and Control as Super (see keyComboModifierMask).
constexpr ModifierName names[] = {
    {KeyCombo::Command, u"Ctrl+"},
    {KeyCombo::Option, u"Alt+"},
    {KeyCombo::Shift, u"Shift+"},
    {KeyCombo::Control, u"Super+"},
};

} // namespace

QString modifierPrefix(quint64 keyComboMask) {
    QString text;
    for (const ModifierName& entry : names) {
        if (keyComboMask & entry.modifier)
            text += QString::fromUtf16(entry.name);
    }
    return text;
}

quint64 keyComboModifierMask(Qt::KeyboardModifiers modifiers) {
    quint64 mask = 0;
    if (modifiers & Qt::ControlModifier)
        mask |= KeyCombo::Command;
    if (modifiers & Qt::MetaModifier)
        mask |= KeyCombo::Control;
    if (modifiers & Qt::AltModifier)
        mask |= KeyCombo::Option;
    if (modifiers & Qt::ShiftModifier)
        mask |= KeyCombo::Shift;
    return mask;
}

} // namespace Orv
