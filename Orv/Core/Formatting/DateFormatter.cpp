// SPDX-License-Identifier: GPL-3.0-or-later
#include "Core/Formatting/DateFormatter.h"

#include "Core/Formatting/DateStyles.h"

namespace Orv {

// Hands each date to the `DateStyles` function of the same name without a locale, so the default
// locale is read at every call and the shared formatter keeps no state.
QString DateFormatter::shortTime(const QDateTime& date) const {
    return DateStyles::shortTime(date);
}

QString DateFormatter::mediumDate(const QDateTime& date) const {
    return DateStyles::mediumDate(date);
}

QString DateFormatter::mediumDateShortTime(const QDateTime& date) const {
    return DateStyles::mediumDateShortTime(date);
}

const DateFormatter& DateFormatter::styles() {
    static const DateFormatter formatter;
    return formatter;
}

} // namespace Orv
