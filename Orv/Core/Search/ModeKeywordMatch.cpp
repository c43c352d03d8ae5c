// SPDX-License-Identifier: GPL-3.0-or-later
#include "Core/Search/ModeKeywordMatch.h"

#include <algorithm>

namespace Orv {

bool matchesModeKeyword(const QString& typed, const QStringList& keywords) {
    // trimmed() drops exactly what QChar::isSpace calls white space, line
    // breaks included.
    const QString folded = typed.trimmed().toLower();
    if (folded.isEmpty())
        return false;
    return std::ranges::any_of(
        keywords, [&](const QString& keyword) { return keyword.toLower().startsWith(folded); });
}

} // namespace Orv
