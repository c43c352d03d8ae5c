// SPDX-License-Identifier: GPL-3.0-or-later
#include "Core/Formatting/RelativeDateTime.h"

#include <array>

namespace Orv {

namespace {

struct UnitText {
    const char* singular;
    const char* plural;
};

enum Unit { Year, Month, Week, Day, Hour, Minute, Second, UnitCount };

// The abbreviated English unit names; only "day" keeps its full word.
constexpr std::array<UnitText, UnitCount> unitTexts{{
    {"yr.", "yr."},
    {"mo.", "mo."},
    {"wk.", "wk."},
    {"day", "days"},
    {"hr.", "hr."},
    {"min.", "min."},
    {"sec.", "sec."},
}};

// Whole calendar units from `from` to `to` (from <= to), largest first, as a
// calendar counts them: years, then months, then the remaining days as weeks
// and days, then hours, minutes and seconds.
std::array<qint64, UnitCount> calendarDifference(const QDateTime& from, const QDateTime& to) {
    std::array<qint64, UnitCount> parts{};
    // Months from the calendar fields, corrected by one step at most, so
    // far-apart dates cost no loop per month.
    qint64 months = qint64(to.date().year() - from.date().year()) * 12 + to.date().month() -
                    from.date().month();
    while (months > 0 && from.addMonths(int(months)) > to)
        --months;
    const QDateTime cursor = from.addMonths(int(months));
    parts[Year] = months / 12;
    parts[Month] = months % 12;
    qint64 seconds = cursor.secsTo(to);
    const qint64 days = seconds / 86400;
    seconds %= 86400;
    parts[Week] = days / 7;
    parts[Day] = days % 7;
    parts[Hour] = seconds / 3600;
    parts[Minute] = seconds % 3600 / 60;
    parts[Second] = seconds % 60;
    return parts;
}

} // namespace

QString abbreviatedRelativeDateTime(const QDateTime& date, const QDateTime& now) {
    const bool past = date < now;
    const QDateTime from = (past ? date : now).toLocalTime();
    const QDateTime to = (past ? now : date).toLocalTime();
    const auto parts = calendarDifference(from, to);
    int unit = Second;
    for (int candidate = Year; candidate < UnitCount; ++candidate) {
        if (parts[candidate] != 0) {
            unit = candidate;
            break;
        }
    }
    const qint64 count = parts[unit];
    const UnitText& text = unitTexts[unit];
    const QString amount =
        QString::number(count) + u' ' + QLatin1String(count == 1 ? text.singular : text.plural);
    return past ? QString(amount + u" ago") : QString(u"in " + amount);
}

} // namespace Orv
