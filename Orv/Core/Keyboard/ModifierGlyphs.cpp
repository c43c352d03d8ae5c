// SPDX-License-Identifier: GPL-3.0-or-later
#include "Core/Keyboard/ModifierGlyphs.h"

#include "Core/Keyboard/KeyCombo.h"

namespace Orv {

namespace {

struct ModifierGlyph {
    KeyCombo::Modifier modifier;
    const char16_t* glyph;
};

// Always in this order, whatever order the bits were set in.
constexpr ModifierGlyph glyphs[] = {
    {KeyCombo::Control, u"⌃"},
    {KeyCombo::Option, u"⌥"},
    {KeyCombo::Shift, u"⇧"},
    {KeyCombo::Command, u"⌘"},
};

} // namespace

QString modifierGlyphs(quint64 keyComboMask) {
    QString text;
    for (const ModifierGlyph& entry : glyphs) {
        if (keyComboMask & entry.modifier)
            text += QString::fromUtf16(entry.glyph);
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
