// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/linux/IcalRuleDays.h"

#include <algorithm>
#include <cstdlib>
#include <libical/ical.h>

namespace Orv {

namespace {

// Works out which calendar days a recurrence rule can fall on without running libical's iterator.
// `of` turns a rule and its start into lists of months, month days and weekdays, or answers none
// for a rule they can't express; `includes` tests a date against them, and `daysIn` and
// `daysPerYear` count with it. INTERVAL, COUNT, UNTIL and times of day play no part, so a count of
// zero means the rule gives no day, but a higher one doesn't prove that it gives one.
QList<int> allMonths() {
    return {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
}

} // namespace

// Libical ends each BY list with this marker, so a list that begins with it is empty.
bool icalRulePartIsSet(const short* part) {
    return part[0] != ICAL_RECURRENCE_ARRAY_MAX;
}

bool icalRuleHasByParts(const icalrecurrencetype& rule) {
    return icalRuleHasTimeParts(rule) || icalRulePartIsSet(rule.by_day) ||
           icalRulePartIsSet(rule.by_month_day) || icalRulePartIsSet(rule.by_year_day) ||
           icalRulePartIsSet(rule.by_week_no) || icalRulePartIsSet(rule.by_month) ||
           icalRulePartIsSet(rule.by_set_pos);
}

bool icalRuleHasTimeParts(const icalrecurrencetype& rule) {
    return icalRulePartIsSet(rule.by_second) || icalRulePartIsSet(rule.by_minute) ||
           icalRulePartIsSet(rule.by_hour);
}

std::optional<IcalRuleDays> IcalRuleDays::of(const icalrecurrencetype& rule,
                                             const icaltimetype& start) {
    // None means "can't tell", not "no days": `givesNoDay` lets such a rule go on to libical.
    if (rule.freq < ICAL_SECONDLY_RECURRENCE || rule.freq > ICAL_YEARLY_RECURRENCE || rule.rscale ||
        icalRulePartIsSet(rule.by_year_day) || icalRulePartIsSet(rule.by_week_no) ||
        icalRulePartIsSet(rule.by_set_pos))
        return std::nullopt;
    if (icaltime_is_null_time(start) || !icaltime_is_valid_time(start))
        return std::nullopt;
    // A weekly rule's days of the month are libical's own reading.
    if (rule.freq == ICAL_WEEKLY_RECURRENCE && icalRulePartIsSet(rule.by_month_day))
        return std::nullopt;
    IcalRuleDays days;
    for (const short* month = rule.by_month; *month != ICAL_RECURRENCE_ARRAY_MAX; ++month) {
        if (*month < 1 || *month > 12)
            return std::nullopt;
        days.m_months << *month;
    }
    for (const short* day = rule.by_month_day; *day != ICAL_RECURRENCE_ARRAY_MAX; ++day) {
        if (*day == 0 || std::abs(*day) > 31)
            return std::nullopt;
        days.m_monthDays << *day;
    }
    // In a yearly rule without BYMONTH a place counts through the whole year (20MO), which
    // `includes` can't test. This needs the months read above.
    const bool placesCountInTheMonth =
        rule.freq == ICAL_MONTHLY_RECURRENCE ||
        (rule.freq == ICAL_YEARLY_RECURRENCE && !days.m_months.isEmpty());
    for (const short* day = rule.by_day; *day != ICAL_RECURRENCE_ARRAY_MAX; ++day) {
        const int weekday = icalrecurrencetype_day_day_of_week(*day);
        const int place = icalrecurrencetype_day_position(*day);
        if (weekday < ICAL_SUNDAY_WEEKDAY || weekday > ICAL_SATURDAY_WEEKDAY ||
            (place != 0 && !placesCountInTheMonth))
            return std::nullopt;
        // Libical counts from Sunday as 1, Qt from Monday.
        days.m_weekdays.append({(weekday + 5) % 7 + 1, place});
    }
    // What the rule leaves out comes from its start.
    const QDate first(start.year, start.month, start.day);
    const bool noDays = days.m_monthDays.isEmpty() && days.m_weekdays.isEmpty();
    switch (rule.freq) {
    case ICAL_YEARLY_RECURRENCE:
        if (noDays) {
            days.m_monthDays << start.day;
            // BYMONTH=6 with a start on 15 March gives 15 June; the start's month counts only when
            // the rule names none.
            if (days.m_months.isEmpty())
                days.m_months << start.month;
        }
        break;
    case ICAL_MONTHLY_RECURRENCE:
        if (noDays)
            days.m_monthDays << start.day;
        break;
    case ICAL_WEEKLY_RECURRENCE:
        if (days.m_weekdays.isEmpty())
            days.m_weekdays.append({first.dayOfWeek(), 0});
        break;
    // For daily and shorter rules, empty day lists stay empty and let every day through.
    default:
        break;
    }
    // Comes after the switch, which reads an empty list as "no BYMONTH".
    if (days.m_months.isEmpty())
        days.m_months = allMonths();
    return days;
}

bool IcalRuleDays::includes(const QDate& date) const {
    if (!m_months.contains(date.month()))
        return false;
    const int day = date.day();
    const int length = date.daysInMonth();
    const bool monthDay = m_monthDays.isEmpty() ||
                          std::any_of(m_monthDays.begin(), m_monthDays.end(), [&](int wanted) {
                              // -1 in a month of 30 days is 30 + -1 + 1 = 30; -31 gives 0 there
                              // and matches no day.
                              return wanted > 0 ? wanted == day : length + wanted + 1 == day;
                          });
    const bool weekday =
        m_weekdays.isEmpty() ||
        std::any_of(m_weekdays.begin(), m_weekdays.end(), [&](std::pair<int, int> wanted) {
            const auto [dayOfWeek, place] = wanted;
            if (dayOfWeek != date.dayOfWeek())
                return false;
            // In a month of 31 days, the 25th has place 4 from the front, 24 / 7 + 1, and -1 from
            // the back, 6 / 7 + 1 = 1.
            return place == 0 ||
                   (place > 0 ? (day - 1) / 7 + 1 == place : (length - day) / 7 + 1 == -place);
        });
    // Both must hold: BYMONTHDAY=13 with BYDAY=FR leaves only Fridays the 13th.
    return monthDay && weekday;
}

int IcalRuleDays::daysIn(int year) const {
    int days = 0;
    for (const int month : m_months) {
        const QDate first(year, month, 1);
        for (int day = 0; day < first.daysInMonth(); ++day)
            days += includes(first.addDays(day)) ? 1 : 0;
    }
    return days;
}

std::pair<int, int> IcalRuleDays::daysPerYear() const {
    // The 28 years from 2001 to 2028 hold every pairing of first weekday and leap year, so no
    // other year can give a new count. A yearly rule from 29 February gives {0, 1}, one for 30
    // February {0, 0}.
    int fewest = daysIn(2001);
    int most = fewest;
    for (int year = 2002; year < 2001 + 28; ++year) {
        const int days = daysIn(year);
        fewest = std::min(fewest, days);
        most = std::max(most, days);
    }
    return {fewest, most};
}

} // namespace Orv
