// SPDX-License-Identifier: GPL-3.0-or-later
#include "ChatViewer/Input/InputBarKeys.h"

#include "Core/Keyboard/KeyMap.h"
#include "Platform/KeyboardLayout.h"

#include <optional>

namespace Orv {

namespace {

// The stored codes of the keys of 8 and 7 on the number row.
constexpr quint32 bulletListKey = 28;
constexpr quint32 numberedListKey = 26;

} // namespace

InputBarKeys::InputBarKeys(const KeyboardLayout* layout, QObject* parent)
    : QObject(parent)
    , m_layout(layout) {}

InputBarKeys::Action InputBarKeys::actionFor(int key, int modifiers, quint32 nativeScanCode) const {
    const auto held = Qt::KeyboardModifiers(modifiers) & (Qt::ControlModifier | Qt::ShiftModifier |
                                                          Qt::AltModifier | Qt::MetaModifier);
    // Ctrl must be held, and Alt or Meta rules the shortcut out. Other modifiers do not count, so
    // Ctrl with the keypad's Enter still sends.
    if (!(held & Qt::ControlModifier) || (held & (Qt::AltModifier | Qt::MetaModifier)))
        return NoAction;
    const bool shift = held & Qt::ShiftModifier;
    // Every case in here returns, so the code below runs only with Shift held; Ctrl+Shift+B
    // therefore does nothing.
    if (!shift) {
        switch (key) {
        case Qt::Key_B:
            return Bold;
        case Qt::Key_I:
            return Italic;
        case Qt::Key_E:
            return InlineCode;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return Send;
        default:
            return NoAction;
        }
    }
    if (key == Qt::Key_X)
        return Strikethrough;
    // The key's place where the event names one, else what it typed.
    std::optional<quint32> place;
    if (m_layout && nativeScanCode != 0)
        place = m_layout->virtualKeyForKeycode(nativeScanCode);
    // Reached without a layout, with scan code 0, or when the layout has no key for the code.
    if (!place)
        place = KeyMap::virtualKeyCodeForQtKey(key, false);
    // An empty place equals neither constant, so an unknown key falls through to NoAction; a place
    // of 28 gives BulletList.
    if (place == bulletListKey)
        return BulletList;
    if (place == numberedListKey)
        return NumberedList;
    return NoAction;
}

} // namespace Orv
