// SPDX-License-Identifier: GPL-3.0-or-later
#include "Shell/Hotkeys/KeyComboDisplay.h"

#include "Core/Keyboard/KeyMap.h"
#include "Core/Keyboard/ModifierGlyphs.h"
#include "Platform/KeyboardLayout.h"

#include <algorithm>
#include <iterator>

namespace Orv {

namespace {

// Turns a key combination into text: modifier glyphs first, then a name for the key. The name is
// looked for in a fixed table, then in what the given layout types, and finally falls back to the
// bare code. Log texts go the same way with a built-in US layout in place of the user's, so they
// don't depend on the current keyboard.
struct FixedName {
    quint32 keyCode;
    const char16_t* name;
};

// Searched before the layout is asked, so these keys read the same on every layout.
constexpr FixedName fixedNames[] = {
    {36, u"Return"},  {48, u"Tab"},  {49, u"Space"}, {51, u"Backspace"}, {53, u"Esc"},
    {117, u"Delete"}, {123, u"←"},   {124, u"→"},    {125, u"↓"},        {126, u"↑"},
    {122, u"F1"},     {120, u"F2"},  {99, u"F3"},    {118, u"F4"},       {96, u"F5"},
    {97, u"F6"},      {98, u"F7"},   {100, u"F8"},   {101, u"F9"},       {109, u"F10"},
    {103, u"F11"},    {111, u"F12"},
};

// What the keys of a US layout type, from the key map's own table.
class USKeyboardLayout final : public KeyboardLayout {
public:
    // Naming a key needs only `character`, so the other two lookups answer none.
    std::optional<quint32> keycode(QByteArrayView) const override { return std::nullopt; }
    std::optional<QByteArray> keyName(quint32) const override { return std::nullopt; }
    std::optional<QString> character(QByteArrayView xkbKeyName) const override {
        const std::optional<quint32> virtualKey = KeyMap::virtualKeyCode(xkbKeyName);
        const std::optional<int> key = virtualKey ? KeyMap::qtKey(*virtualKey) : std::nullopt;
        // Qt numbers ordinary character keys by their Unicode code point, while keys such as
        // Escape start at 0x01000000. Anything above 0x10ffff, the last code point, is therefore
        // not a character.
        if (!key || *key <= 0 || *key > 0x10ffff)
            return std::nullopt;
        const char32_t character = char32_t(*key);
        return QString::fromUcs4(&character, 1);
    }
};

} // namespace

QString keyComboTextOnUSLayout(const KeyCombo& combo) {
    return keyComboDisplayString(combo, USKeyboardLayout());
}

QString keyComboDisplayString(const KeyCombo& combo, const KeyboardLayout& layout) {
    return modifierPrefix(combo.modifierMask) + keyName(combo.keyCode, layout);
}

QString keyName(quint32 keyCode, const KeyboardLayout& layout) {
    const auto fixed =
        std::find_if(std::begin(fixedNames), std::end(fixedNames),
                     [&](const FixedName& entry) { return entry.keyCode == keyCode; });
    if (fixed != std::end(fixedNames))
        return QString::fromUtf16(fixed->name);
    // Upper case matches the way keys are labelled: a key that types "a" shows as "A".
    if (const auto character = keyboardLayoutCharacter(keyCode, layout))
        return character->toUpper();
    // Code 70000, for example, has no key name and shows as "Key 70000".
    return QStringLiteral("Key ") + QString::number(keyCode);
}

std::optional<QString> keyboardLayoutCharacter(quint32 keyCode, const KeyboardLayout& layout) {
    // Codes past 16 bits (a hand-edited settings file) name no key.
    const auto name = KeyMap::xkbKeyName(keyCode);
    // Without an XKB name there is nothing to ask the layout for.
    if (!name)
        return std::nullopt;
    const auto character = layout.character(*name);
    // Keys such as keypad Enter type a control character: nothing to show.
    if (!character || std::any_of(character->cbegin(), character->cend(),
                                  [](QChar c) { return c.category() == QChar::Other_Control; }))
        return std::nullopt;
    // Returned in the case the layout gives; `keyName` does the upper-casing.
    return character;
}

} // namespace Orv
