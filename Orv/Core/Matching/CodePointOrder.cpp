// SPDX-License-Identifier: GPL-3.0-or-later
#include "Core/Matching/CodePointOrder.h"

#include <algorithm>

namespace Orv {

namespace {

// Surrogates (0xD800-0xDFFF) rank above every other unit, the way the code
// points they encode rank above U+FFFF; order within each range is kept.
char16_t codePointRank(QChar unit) {
    const char16_t value = unit.unicode();
    if (value < 0xD800)
        return value;
    return value >= 0xE000 ? value - 0x800 : value + 0x2000;
}

} // namespace

bool precedesByCodePoint(QStringView a, QStringView b) {
    const auto [left, right] = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
    if (right == b.end())
        return false;
    return left == a.end() || codePointRank(*left) < codePointRank(*right);
}

} // namespace Orv
