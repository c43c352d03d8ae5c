// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/fake/FakeKeyboardLayout.h"

namespace Orv {

// Keeps a table from XKB key name to keycode and typed character, and answers lookups from it.
// Names are the hash keys, so lookups by name are direct, while finding a name by keycode walks
// the table until one matches. `usEnglish` fills the table through `setKey`: the character rows
// first, then three single keys, the silent keys and the function keys. A key without a character
// still has a keycode and a name.
FakeKeyboardLayout FakeKeyboardLayout::usEnglish() {
    FakeKeyboardLayout layout;
    // Rows of the main block as evdev numbers them: name prefix, first
    // keycode, then what each key of the row types.
    struct Row {
        const char* prefix;
        quint32 firstKeycode;
        const char* characters;
    };
    const Row rows[] = {
        {"AE", 10, "1234567890-="},
        {"AD", 24, "qwertyuiop[]"},
        {"AC", 38, "asdfghjkl;'"},
        {"AB", 52, "zxcvbnm,./"},
    };
    for (const Row& row : rows) {
        const QString characters = QString::fromLatin1(row.characters);
        for (qsizetype i = 0; i < characters.size(); ++i) {
            // Names count from 1 and are padded to two digits: in row AD, `i` = 0 gives AD01 with
            // keycode 24 and q, and `i` = 9 gives AD10 with keycode 33 and p.
            const QByteArray name = row.prefix + QByteArray::number(i + 1).rightJustified(2, '0');
            layout.setKey(name, row.firstKeycode + quint32(i), characters.mid(i, 1));
        }
    }
    layout.setKey("TLDE", 49, QStringLiteral("`"));
    layout.setKey("BKSL", 51, QStringLiteral("\\"));
    layout.setKey("LSGT", 94, QStringLiteral("<"));
    const std::pair<const char*, quint32> silentKeys[] = {
        {"ESC", 9},    {"BKSP", 22},  {"TAB", 23},   {"RTRN", 36},  {"LCTL", 37},
        {"LFSH", 50},  {"RTSH", 62},  {"LALT", 64},  {"SPCE", 65},  {"CAPS", 66},
        {"NMLK", 77},  {"RCTL", 105}, {"RALT", 108}, {"HOME", 110}, {"UP", 111},
        {"PGUP", 112}, {"LEFT", 113}, {"RGHT", 114}, {"END", 115},  {"DOWN", 116},
        {"PGDN", 117}, {"INS", 118},  {"DELE", 119}, {"LWIN", 133}, {"RWIN", 134},
    };
    // No character is passed, so the default empty string makes `character` answer none for these
    // keys.
    for (const auto& [name, keycode] : silentKeys)
        layout.setKey(name, keycode);
    // Listed one by one because the keycodes are not consecutive: FK10 is 76 but FK11 is 95.
    const quint32 functionKeycodes[] = {67, 68, 69, 70, 71, 72, 73, 74, 75, 76, 95, 96};
    for (int i = 0; i < 12; ++i)
        layout.setKey("FK" + QByteArray::number(i + 1).rightJustified(2, '0'), functionKeycodes[i]);
    return layout;
}

void FakeKeyboardLayout::setKey(const QByteArray& xkbKeyName, quint32 keycode,
                                const QString& character) {
    m_keys.insert(xkbKeyName, {keycode, character});
}

void FakeKeyboardLayout::removeKey(const QByteArray& xkbKeyName) {
    m_keys.remove(xkbKeyName);
}

std::optional<quint32> FakeKeyboardLayout::keycode(QByteArrayView xkbKeyName) const {
    const auto it = m_keys.constFind(xkbKeyName.toByteArray());
    return it == m_keys.cend() ? std::nullopt : std::optional(it->keycode);
}

std::optional<QByteArray> FakeKeyboardLayout::keyName(quint32 keycode) const {
    // The hash has no fixed order, so if two names share a keycode, which of them is found is
    // unspecified.
    for (auto it = m_keys.cbegin(); it != m_keys.cend(); ++it) {
        if (it->keycode == keycode)
            return it.key();
    }
    return std::nullopt;
}

std::optional<QString> FakeKeyboardLayout::character(QByteArrayView xkbKeyName) const {
    const auto it = m_keys.constFind(xkbKeyName.toByteArray());
    // An unknown key and a key that types nothing give the same answer here; `keycode` tells them
    // apart.
    if (it == m_keys.cend() || it->character.isEmpty())
        return std::nullopt;
    return it->character;
}

} // namespace Orv
