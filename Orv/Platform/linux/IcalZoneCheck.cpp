// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/linux/IcalZoneCheck.h"

#include "Platform/linux/IcalRuleDays.h"

#include <cstdlib>
#include <libical/ical.h>
#include <optional>

using namespace Qt::StringLiterals;

namespace Orv {

namespace {

// Real zones change their offset once or twice a year; a yearly rule that
// gives more than this in a year, or none, is not a zone's.
constexpr int changesPerYearLimit = 4;

// A yearly rule without hours, minutes or seconds to expand that gives one
// to a few dates in every year, counted by arithmetic: libical's iterator
// looks for a first date for a very long time when it never comes.
bool isZoneLikeRule(const icalrecurrencetype& rule, const icaltimetype& start) {
    if (icaltime_is_null_time(start) || !icaltime_is_valid_time(start))
        return true; // libical lays out nothing without a start
    if (rule.freq != ICAL_YEARLY_RECURRENCE || rule.interval > 1 || icalRuleHasTimeParts(rule))
        return false;
    const std::optional<IcalRuleDays> days = IcalRuleDays::of(rule, start);
    if (!days)
        return false;
    const auto [fewest, most] = days->daysPerYear();
    return fewest >= 1 && most <= changesPerYearLimit;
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
