// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>

namespace Orv::DateStyles {

// The date and time styles Orv shows: `date` in the process's time zone,
// worded for `locale` (the default locale unless given). Any thread: each
// thread keeps its formatters for the locale it last formatted in, and drops
// them when asked for another, so a change of the default locale shows at
// once.

/// The short time: "9:30 AM" in en_US and in the C locale, "09:30" in de_DE;
/// the same words as the time of `mediumDateShortTime`. Where ICU knows no
/// time style for the language, Qt's short format.
QString shortTime(const QDateTime& date, const QLocale& locale = QLocale());

/// The medium date, with the month abbreviated where the language does:
/// "Mar 6, 2026" in en_US, "06.03.2026" in de_DE, "6 mar 2026" in es_ES.
/// Where no medium style is known for the locale's language, its short date
/// instead, with one "orv.formatting" line the first time.
QString mediumDate(const QDateTime& date, const QLocale& locale = QLocale());

/// The medium date and the short time together, as the locale joins them:
/// "Mar 6, 2026, 9:30 AM" in en_US. The same fallback as `mediumDate`.
QString mediumDateShortTime(const QDateTime& date, const QLocale& locale = QLocale());

} // namespace Orv::DateStyles
