// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/linux/IcalZoneCheck.h"

#include <QDate>
#include <QList>

#include <algorithm>
#include <cstdlib>
#include <libical/ical.h>
#include <optional>
#include <utility>

using namespace Qt::StringLiterals;

namespace Orv {

namespace {

// Real zones change their offset once or twice a year; a yearly rule that
// gives more than this in a year, or none, is not a zone's.
constexpr int changesPerYearLimit = 4;

bool isUnset(const short* values) {
    return values[0] == ICAL_RECURRENCE_ARRAY_MAX;
}

// The parts of a yearly rule real zones write: months, days of the month and
// weekdays with their place in the month ("the last Sunday of March").
struct ZoneRule {
    QList<int> months;
    QList<int> monthDays;                // negative: from the end of the month
    QList<std::pair<int, int>> weekdays; // Qt's day of the week, place (0: every)
};

// The rule's parts as a zone's, or nothing when it has others or values out
// of range.
std::optional<ZoneRule> zoneRuleOf(const icalrecurrencetype& rule, const icaltimetype& start) {
    if (rule.freq != ICAL_YEARLY_RECURRENCE || rule.rscale || rule.interval > 1 ||
        !isUnset(rule.by_second) || !isUnset(rule.by_minute) || !isUnset(rule.by_hour) ||
        !isUnset(rule.by_year_day) || !isUnset(rule.by_week_no) || !isUnset(rule.by_set_pos))
        return std::nullopt;
    ZoneRule zone;
    for (const short* month = rule.by_month; *month != ICAL_RECURRENCE_ARRAY_MAX; ++month) {
        if (*month < 1 || *month > 12)
            return std::nullopt;
        zone.months << *month;
    }
    for (const short* day = rule.by_month_day; *day != ICAL_RECURRENCE_ARRAY_MAX; ++day) {
        if (*day == 0 || std::abs(*day) > 31)
            return std::nullopt;
        zone.monthDays << *day;
    }
    for (const short* day = rule.by_day; *day != ICAL_RECURRENCE_ARRAY_MAX; ++day) {
        const int weekday = icalrecurrencetype_day_day_of_week(*day);
        if (weekday < ICAL_SUNDAY_WEEKDAY || weekday > ICAL_SATURDAY_WEEKDAY)
            return std::nullopt;
        // Libical counts from Sunday as 1, Qt from Monday.
        zone.weekdays.append({(weekday + 5) % 7 + 1, icalrecurrencetype_day_position(*day)});
    }
    // Without any the rule repeats its start's month and day; days without
    // months come in every month (counted so, a weekday's place in the whole
    // year gives too many dates and is refused, as no zone writes it).
    if (zone.monthDays.isEmpty() && zone.weekdays.isEmpty()) {
        zone.monthDays << start.day;
        if (zone.months.isEmpty())
            zone.months << start.month;
    }
    if (zone.months.isEmpty())
        zone.months = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    return zone;
}

bool givesDay(const ZoneRule& rule, const QDate& date) {
    const int day = date.day();
    const int length = date.daysInMonth();
    const bool monthDay =
        rule.monthDays.isEmpty() ||
        std::any_of(rule.monthDays.begin(), rule.monthDays.end(), [&](int wanted) {
            return wanted > 0 ? wanted == day : length + wanted + 1 == day;
        });
    const bool weekday =
        rule.weekdays.isEmpty() ||
        std::any_of(rule.weekdays.begin(), rule.weekdays.end(), [&](std::pair<int, int> wanted) {
            const auto [dayOfWeek, place] = wanted;
            if (dayOfWeek != date.dayOfWeek())
                return false;
            return place == 0 ||
                   (place > 0 ? (day - 1) / 7 + 1 == place : (length - day) / 7 + 1 == -place);
        });
    return monthDay && weekday;
}

int datesIn(const ZoneRule& rule, int year) {
    int dates = 0;
    for (const int month : rule.months) {
        const QDate first(year, month, 1);
        for (int day = 0; day < first.daysInMonth(); ++day)
            dates += givesDay(rule, first.addDays(day)) ? 1 : 0;
    }
    return dates;
}

// A yearly rule without hours, minutes or seconds to expand that gives one
// to a few dates in every year. Counted by arithmetic: libical's iterator
// looks years ahead for a rule's first date, for a very long time when the
// date never comes (the 30th of February). These rules depend only on
// whether a year is leap and on which day it begins, and the 28 years from
// 2001 hold every such kind of year.
bool isZoneLikeRule(const icalrecurrencetype& rule, const icaltimetype& start) {
    if (icaltime_is_null_time(start) || !icaltime_is_valid_time(start))
        return true; // libical lays out nothing without a start
    const std::optional<ZoneRule> zone = zoneRuleOf(rule, start);
    if (!zone)
        return false;
    for (int year = 2001; year < 2001 + 28; ++year) {
        const int dates = datesIn(*zone, year);
        if (dates < 1 || dates > changesPerYearLimit)
            return false;
    }
    return true;
}

bool isBoundedObservance(icalcomponent* observance) {
    icalproperty* startProperty =
        icalcomponent_get_first_property(observance, ICAL_DTSTART_PROPERTY);
    const icaltimetype start =
        startProperty ? icalproperty_get_dtstart(startProperty) : icaltime_null_time();
    for (icalproperty* ruleProperty =
             icalcomponent_get_first_property(observance, ICAL_RRULE_PROPERTY);
         ruleProperty;
         ruleProperty = icalcomponent_get_next_property(observance, ICAL_RRULE_PROPERTY)) {
        icalrecurrencetype rule = icalproperty_get_rrule(ruleProperty);
        const bool bounded = isZoneLikeRule(rule, start);
        std::free(rule.rscale);
        if (!bounded)
            return false;
    }
    return true;
}

} // namespace

bool hasBoundedObservances(icalcomponent* definition) {
    for (icalcomponent* part = icalcomponent_get_first_component(definition, ICAL_ANY_COMPONENT);
         part; part = icalcomponent_get_next_component(definition, ICAL_ANY_COMPONENT)) {
        const icalcomponent_kind kind = icalcomponent_isa(part);
        if ((kind == ICAL_XSTANDARD_COMPONENT || kind == ICAL_XDAYLIGHT_COMPONENT) &&
            !isBoundedObservance(part))
            return false;
    }
    return true;
}

QString timeZoneId(icalcomponent* definition) {
    icalproperty* tzid = icalcomponent_get_first_property(definition, ICAL_TZID_PROPERTY);
    const char* name = tzid ? icalproperty_get_tzid(tzid) : nullptr;
    return name ? QString::fromUtf8(name) : QString();
}

QString unboundedZoneMessage(const QString& fileName, const QString& tzid) {
    const QByteArray name = tzid.toUtf8();
    const bool known = icaltimezone_get_builtin_timezone(name.constData()) ||
                       icaltimezone_get_builtin_timezone_from_tzid(name.constData());
    return u"calendar file %1 defines the time zone \"%2\" by a rule no real zone "
           u"uses; %3"_s.arg(fileName, tzid,
                             known ? u"its times are read in the system's zone of "
                                     u"that name"_s
                                   : u"its times are read as local times"_s);
}

} // namespace Orv
