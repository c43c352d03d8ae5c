// SPDX-License-Identifier: GPL-3.0-or-later
#include "Core/Keyboard/KeyMap.h"

#include <Qt>

#include <algorithm>
#include <iterator>

namespace Orv::KeyMap {

namespace {

// Translates between stored virtual key codes, XKB key names and Qt keys by linear scans over one
// constant table, whose rows each tie the three together. Lookups that start from a stored code
// share one search by code, while the reverse lookups scan by XKB name, or by Qt key and keypad
// flag. A second table of aliases serves only the lookup from a Qt key, as a fallback when no row
// matches directly. Nothing here changes at run time, so calls may come in any order.
struct Key {
    // Unique in the table: searches stop at the first match, so a second row with the same code
    // would never be found by code. 0 is a real code, the key of A, and cannot stand for "no key".
    quint32 virtualKeyCode;
    const char* xkbName;
    int qtKey; // 0: none
    // Tells apart rows that share a Qt key: `Qt::Key_1` is 0x12 in the main block and 0x53 on the
    // keypad. Qt key and flag together must stay unique among rows that have a Qt key, or the
    // later row is unreachable from Qt.
    bool keypad = false;
};

// Places follow the USB HID usages the stored codes are built on: the
// virtual key code a HID key reports beside the XKB name the evdev keycodes
// give the same key.
constexpr Key keys[] = {
    {0x00, "AC01", Qt::Key_A},
    {0x01, "AC02", Qt::Key_S},
    {0x02, "AC03", Qt::Key_D},
    {0x03, "AC04", Qt::Key_F},
    {0x04, "AC06", Qt::Key_H},
    {0x05, "AC05", Qt::Key_G},
    {0x06, "AB01", Qt::Key_Z},
    {0x07, "AB02", Qt::Key_X},
    {0x08, "AB03", Qt::Key_C},
    {0x09, "AB04", Qt::Key_V},
    {0x0A, "LSGT", 0}, // the ISO key beside left Shift
    {0x0B, "AB05", Qt::Key_B},
    {0x0C, "AD01", Qt::Key_Q},
    {0x0D, "AD02", Qt::Key_W},
    {0x0E, "AD03", Qt::Key_E},
    {0x0F, "AD04", Qt::Key_R},
    {0x10, "AD06", Qt::Key_Y},
    {0x11, "AD05", Qt::Key_T},
    {0x12, "AE01", Qt::Key_1},
    {0x13, "AE02", Qt::Key_2},
    {0x14, "AE03", Qt::Key_3},
    {0x15, "AE04", Qt::Key_4},
    {0x16, "AE06", Qt::Key_6},
    {0x17, "AE05", Qt::Key_5},
    {0x18, "AE12", Qt::Key_Equal},
    {0x19, "AE09", Qt::Key_9},
    {0x1A, "AE07", Qt::Key_7},
    {0x1B, "AE11", Qt::Key_Minus},
    {0x1C, "AE08", Qt::Key_8},
    {0x1D, "AE10", Qt::Key_0},
    {0x1E, "AD12", Qt::Key_BracketRight},
    {0x1F, "AD09", Qt::Key_O},
    {0x20, "AD07", Qt::Key_U},
    {0x21, "AD11", Qt::Key_BracketLeft},
    {0x22, "AD08", Qt::Key_I},
    {0x23, "AD10", Qt::Key_P},
    {0x24, "RTRN", Qt::Key_Return},
    {0x25, "AC09", Qt::Key_L},
    {0x26, "AC07", Qt::Key_J},
    {0x27, "AC11", Qt::Key_Apostrophe},
    {0x28, "AC08", Qt::Key_K},
    {0x29, "AC10", Qt::Key_Semicolon},
    {0x2A, "BKSL", Qt::Key_Backslash},
    {0x2B, "AB08", Qt::Key_Comma},
    {0x2C, "AB10", Qt::Key_Slash},
    {0x2D, "AB06", Qt::Key_N},
    {0x2E, "AB07", Qt::Key_M},
    {0x2F, "AB09", Qt::Key_Period},
    {0x30, "TAB", Qt::Key_Tab},
    {0x31, "SPCE", Qt::Key_Space},
    {0x32, "TLDE", Qt::Key_QuoteLeft},
    {0x33, "BKSP", Qt::Key_Backspace},
    {0x35, "ESC", Qt::Key_Escape},
    {0x36, "RWIN", Qt::Key_Super_R},
    {0x37, "LWIN", Qt::Key_Super_L},
    {0x38, "LFSH", Qt::Key_Shift},
    {0x39, "CAPS", Qt::Key_CapsLock},
    {0x3A, "LALT", Qt::Key_Alt},
    {0x3B, "LCTL", Qt::Key_Control},
    {0x3C, "RTSH", 0},
    {0x3D, "RALT", 0},
    {0x3E, "RCTL", 0},
    {0x40, "FK17", Qt::Key_F17},
    {0x41, "KPDL", Qt::Key_Period, true},
    {0x43, "KPMU", Qt::Key_Asterisk, true},
    {0x45, "KPAD", Qt::Key_Plus, true},
    {0x47, "NMLK", Qt::Key_NumLock}, // Clear sits where PC keypads have Num Lock
    {0x48, "VOL+", Qt::Key_VolumeUp},
    {0x49, "VOL-", Qt::Key_VolumeDown},
    {0x4A, "MUTE", Qt::Key_VolumeMute},
    {0x4B, "KPDV", Qt::Key_Slash, true},
    {0x4C, "KPEN", Qt::Key_Enter, true},
    {0x4E, "KPSU", Qt::Key_Minus, true},
    {0x4F, "FK18", Qt::Key_F18},
    {0x50, "FK19", Qt::Key_F19},
    {0x51, "KPEQ", Qt::Key_Equal, true},
    {0x52, "KP0", Qt::Key_0, true},
    {0x53, "KP1", Qt::Key_1, true},
    {0x54, "KP2", Qt::Key_2, true},
    {0x55, "KP3", Qt::Key_3, true},
    {0x56, "KP4", Qt::Key_4, true},
    {0x57, "KP5", Qt::Key_5, true},
    {0x58, "KP6", Qt::Key_6, true},
    {0x59, "KP7", Qt::Key_7, true},
    {0x5A, "FK20", Qt::Key_F20},
    {0x5B, "KP8", Qt::Key_8, true},
    {0x5C, "KP9", Qt::Key_9, true},
    {0x5D, "AE13", Qt::Key_yen},
    {0x5E, "AB11", 0},                   // JIS underscore
    {0x5F, "I129", Qt::Key_Comma, true}, // JIS keypad comma
    {0x60, "FK05", Qt::Key_F5},
    {0x61, "FK06", Qt::Key_F6},
    {0x62, "FK07", Qt::Key_F7},
    {0x63, "FK03", Qt::Key_F3},
    {0x64, "FK08", Qt::Key_F8},
    {0x65, "FK09", Qt::Key_F9},
    {0x66, "HJCV", 0}, // JIS Eisu
    {0x67, "FK11", Qt::Key_F11},
    {0x68, "HNGL", 0}, // JIS Kana
    {0x69, "FK13", Qt::Key_F13},
    {0x6A, "FK16", Qt::Key_F16},
    {0x6B, "FK14", Qt::Key_F14},
    {0x6D, "FK10", Qt::Key_F10},
    {0x6E, "COMP", Qt::Key_Menu},
    {0x6F, "FK12", Qt::Key_F12},
    {0x71, "FK15", Qt::Key_F15},
    {0x72, "INS", Qt::Key_Insert}, // Help sits where PC keyboards have Insert
    {0x73, "HOME", Qt::Key_Home},
    {0x74, "PGUP", Qt::Key_PageUp},
    {0x75, "DELE", Qt::Key_Delete},
    {0x76, "FK04", Qt::Key_F4},
    {0x77, "END", Qt::Key_End},
    {0x78, "FK02", Qt::Key_F2},
    {0x79, "PGDN", Qt::Key_PageDown},
    {0x7A, "FK01", Qt::Key_F1},
    {0x7B, "LEFT", Qt::Key_Left},
    {0x7C, "RGHT", Qt::Key_Right},
    {0x7D, "DOWN", Qt::Key_Down},
    {0x7E, "UP", Qt::Key_Up},
};

// Symbols typed with Shift on a US layout, and other names Qt gives a key.
struct QtKeyAlias {
    int qtKey;
    // Names a main-block row of `keys`; the alias holds whether or not the event came from the
    // keypad.
    quint32 virtualKeyCode;
};

// Only keys without a main-block row of their own belong here, since a direct match is taken
// before this table is read. `Qt::Key_Plus` has a keypad row, 0x45, and so reaches its alias 0x18
// only when the keypad was not asked for.
constexpr QtKeyAlias qtKeyAliases[] = {
    {Qt::Key_AsciiTilde, 0x32},  {Qt::Key_Exclam, 0x12},     {Qt::Key_At, 0x13},
    {Qt::Key_NumberSign, 0x14},  {Qt::Key_Dollar, 0x15},     {Qt::Key_Percent, 0x17},
    {Qt::Key_AsciiCircum, 0x16}, {Qt::Key_Ampersand, 0x1A},  {Qt::Key_Asterisk, 0x1C},
    {Qt::Key_ParenLeft, 0x19},   {Qt::Key_ParenRight, 0x1D}, {Qt::Key_Underscore, 0x1B},
    {Qt::Key_Plus, 0x18},        {Qt::Key_BraceLeft, 0x21},  {Qt::Key_BraceRight, 0x1E},
    {Qt::Key_Bar, 0x2A},         {Qt::Key_Colon, 0x29},      {Qt::Key_QuoteDbl, 0x27},
    {Qt::Key_Less, 0x2B},        {Qt::Key_Greater, 0x2F},    {Qt::Key_Question, 0x2C},
    {Qt::Key_Backtab, 0x30},     {Qt::Key_Help, 0x72},       {Qt::Key_Meta, 0x37},
};

// The row for a code, or null for a code without one, such as 0x34. The pointer leads into the
// constant table, so it stays valid and callers never free it.
const Key* findByCode(quint32 virtualKeyCode) {
    const auto it = std::find_if(std::begin(keys), std::end(keys), [&](const Key& key) {
        return key.virtualKeyCode == virtualKeyCode;
    });
    return it == std::end(keys) ? nullptr : it;
}

} // namespace

// Answers also for keys without a Qt key: 0x0A gives "LSGT".
std::optional<QByteArray> xkbKeyName(quint32 virtualKeyCode) {
    if (const Key* key = findByCode(virtualKeyCode))
        return QByteArray(key->xkbName);
    return std::nullopt;
}

// Length and bytes must both match, so the name has to come without padding: "UP" gives 0x7E, "UP"
// followed by blanks gives none.
std::optional<quint32> virtualKeyCode(QByteArrayView xkbKeyName) {
    const auto it = std::find_if(std::begin(keys), std::end(keys), [&](const Key& key) {
        return xkbKeyName == QByteArrayView(key.xkbName);
    });
    if (it == std::end(keys))
        return std::nullopt;
    return it->virtualKeyCode;
}

std::optional<int> qtKey(quint32 virtualKeyCode) {
    const Key* key = findByCode(virtualKeyCode);
    // Two cases end here: a code without a row, and a row whose key has no Qt key, such as 0x3C
    // for the right Shift.
    if (!key || key->qtKey == 0)
        return std::nullopt;
    return key->qtKey;
}

bool isKeypadKey(quint32 virtualKeyCode) {
    const Key* key = findByCode(virtualKeyCode);
    // An unknown code counts as not on the keypad. So does Num Lock, 0x47, whose row leaves the
    // flag unset.
    return key && key->keypad;
}

// Tries the requested block, then the aliases, then the other block, and the order decides the
// answer. With `keypad` set, `Qt::Key_Home` has no keypad row and no alias, so the last step finds
// 0x73; with it unset, `Qt::Key_Enter` ends at 0x4C the same way.
std::optional<quint32> virtualKeyCodeForQtKey(int qtKey, bool keypad) {
    const auto inBlock = [&](bool wantKeypad) -> std::optional<quint32> {
        const auto it = std::find_if(std::begin(keys), std::end(keys), [&](const Key& key) {
            return key.qtKey == qtKey && key.keypad == wantKeypad;
        });
        return it == std::end(keys) ? std::nullopt : std::optional(it->virtualKeyCode);
    };
    // Tests whether a code was found, not its value: `Qt::Key_A` gives code 0 and must still
    // return here.
    if (const auto code = inBlock(keypad))
        return code;
    // A shifted symbol before the other block: '*' without the keypad is Shift-8.
    const auto alias = std::find_if(std::begin(qtKeyAliases), std::end(qtKeyAliases),
                                    [&](const QtKeyAlias& entry) { return entry.qtKey == qtKey; });
    if (alias != std::end(qtKeyAliases))
        return alias->virtualKeyCode;
    // Home on a keypad without Num Lock, or Enter reported without the keypad flag.
    return inBlock(!keypad);
}

} // namespace Orv::KeyMap
