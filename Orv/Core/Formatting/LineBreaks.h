// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QChar>

namespace Orv {

/// Whether `character` ends a line where a one-line label is cut from a
/// text: line feed, vertical tab, form feed, carriage return, next line,
/// line separator or paragraph separator. A CR LF pair is two of them, which
/// callers that drop empty lines count once. Any thread.
constexpr bool isLineBreak(QChar character) {
    switch (character.unicode()) {
    case 0x000A:
    case 0x000B:
    case 0x000C:
    case 0x000D:
    case 0x0085:
    case 0x2028:
    case 0x2029:
        return true;
    default:
        return false;
    }
}

} // namespace Orv
