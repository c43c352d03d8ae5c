// SPDX-License-Identifier: GPL-3.0-or-later
#include "ViewKit/ShortcutText.h"

#include "Core/Keyboard/ModifierGlyphs.h"

#include <QKeySequence>

namespace Orv {

// Builds a badge label from a modifier prefix and a key name. `label` turns plain integers into Qt
// flags and appends what `keyName` returns, which tries a fixed name, then a character, then Qt's
// own text.
ShortcutText::ShortcutText(QObject* parent)
    : QObject(parent) {}

QString ShortcutText::label(int modifiers, int key) {
    const auto qtModifiers = Qt::KeyboardModifiers::fromInt(modifiers);
    return modifierPrefix(keyComboModifierMask(qtModifiers)) + keyName(key);
}

QString ShortcutText::keyName(int key) {
    // Runs before the code-point test because Space would pass that test and show as a blank.
    switch (key) {
    case 0:
    case Qt::Key_unknown:
        return {};
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return QStringLiteral("↵");
    case Qt::Key_Backspace:
        return QStringLiteral("Backspace");
    case Qt::Key_Delete:
        return QStringLiteral("Delete");
    case Qt::Key_Escape:
        return QStringLiteral("Esc");
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return QStringLiteral("Tab");
    case Qt::Key_Space:
        return QStringLiteral("Space");
    case Qt::Key_Left:
        return QStringLiteral("←");
    case Qt::Key_Right:
        return QStringLiteral("→");
    case Qt::Key_Up:
        return QStringLiteral("↑");
    case Qt::Key_Down:
        return QStringLiteral("↓");
    default:
        break;
    }
    // Character keys carry their (upper-case) code point; the rest live
    // above the Unicode range.
    if (key > 0 && key <= 0x10ffff) {
        const char32_t character = char32_t(key);
        return QString::fromUcs4(&character, 1).toUpper();
    }
    // F5 is 0x01000034, past the last code point 0x10ffff, so it arrives here; `Key_C` is 0x43 and
    // has already returned as "C".
    return QKeySequence(key).toString(QKeySequence::NativeText);
}

} // namespace Orv
