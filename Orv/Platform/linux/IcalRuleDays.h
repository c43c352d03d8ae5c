// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDate>
#include <QList>

#include <optional>
#include <utility>

struct icalrecurrencetype;
struct icaltimetype;

namespace Orv {

/// The days a recurrence rule can fall on, from its
/// months, days of the month and weekdays (with their place in the month),
/// with what the rule leaves out taken from its start. Worked out by
/// arithmetic: libical's iterator looks for a rule's first date from its
/// start for thousands of periods, seconds of a worker's time, when the date
/// never comes (the 30th of February).
class IcalRuleDays {
public:
    /// The days of `rule` from `start`, or nothing when its parts are beyond
    /// this arithmetic (a day of the year, a week number, BYSETPOS, another
    /// calendar, a weekday's place in the whole year) or out of range.
    static std::optional<IcalRuleDays> of(const icalrecurrencetype& rule,
                                          const icaltimetype& start);

    /// Whether the rule can fall on `date`.
    bool includes(const QDate& date) const;
    /// How many days of `year` the rule can fall on.
    int daysIn(int year) const;
    /// The fewest and most days in a year, over every kind of year: these
    /// rules depend only on whether a year is leap and on the weekday it
    /// begins on, and the 28 years from 2001 hold every such kind.
    std::pair<int, int> daysPerYear() const;

private:
    QList<int> m_months;
    QList<int> m_monthDays;                // negative: from the end of the month
    QList<std::pair<int, int>> m_weekdays; // Qt's day of the week, place (0: every)
};

/// Whether a BY-part of a rule (`rule.by_day`, `rule.by_month` …) holds a
/// value: libical ends each part's values with `ICAL_RECURRENCE_ARRAY_MAX`.
bool icalRulePartIsSet(const short* part);
/// Whether `rule` has any BY-part (BYDAY, BYMONTH, BYSETPOS…).
bool icalRuleHasByParts(const icalrecurrencetype& rule);
/// Whether `rule` expands its days into hours, minutes or seconds (BYHOUR,
/// BYMINUTE, BYSECOND).
bool icalRuleHasTimeParts(const icalrecurrencetype& rule);

} // namespace Orv
