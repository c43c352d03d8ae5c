// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/linux/IcalOccurrences.h"

#include "Platform/linux/IcalRuleDays.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <cstdlib>
#include <vector>

using namespace Qt::StringLiterals;

namespace Orv {

namespace {

struct Occurrence {
    QDateTime start;
    QDateTime end;
};

QDateTime endAfter(const IcalEvent& event, const QDateTime& start) {
    return event.isAllDay ? start.addDays(event.length) : start.addSecs(event.length);
}

// The wall-clock time of `at` in the zone of `like` (the local zone when it has
// none), in the same form: a date when `like` is one.
icaltimetype wallTimeAt(const QDateTime& at, const icaltimetype& like) {
    if (like.zone && !like.is_date) {
        icaltimetype time = icaltime_from_timet_with_zone(at.toSecsSinceEpoch(), 0, like.zone);
        time.zone = like.zone;
        return time;
    }
    const QDateTime local = at.toLocalTime();
    icaltimetype time = icaltime_null_time();
    time.year = local.date().year();
    time.month = local.date().month();
    time.day = local.date().day();
    time.is_date = like.is_date;
    if (!like.is_date) {
        time.hour = local.time().hour();
        time.minute = local.time().minute();
        time.second = local.time().second();
    }
    return time;
}

// Wall-clock fields as a QDateTime without a zone's changes, for arithmetic
// on the calendar the way libical counts: in fields, not in elapsed time.
QDateTime naive(const icaltimetype& time) {
    return QDateTime(QDate(time.year, time.month, time.day),
                     time.is_date ? QTime(0, 0) : QTime(time.hour, time.minute, time.second),
                     Qt::UTC);
}

// `fields` back in the form and zone of `like`.
icaltimetype fromNaive(const QDateTime& fields, const icaltimetype& like) {
    icaltimetype time = like;
    time.year = fields.date().year();
    time.month = fields.date().month();
    time.day = fields.date().day();
    if (!like.is_date) {
        time.hour = fields.time().hour();
        time.minute = fields.time().minute();
        time.second = fields.time().second();
    }
    return time;
}

// Whether a BYDAY of a rule other than a monthly or yearly one names a
// weekday's place in its period.
bool hasWeekdayPlaces(const icalrecurrencetype& rule) {
    if (rule.freq == ICAL_MONTHLY_RECURRENCE || rule.freq == ICAL_YEARLY_RECURRENCE)
        return false;
    for (const short* day = rule.by_day; *day != ICAL_RECURRENCE_ARRAY_MAX; ++day) {
        if (icalrecurrencetype_day_position(*day) != 0)
            return true;
    }
    return false;
}

// A rule whose days never come (the 30th of February) is not handed to
// libical, whose iterator would look for its first date for seconds.
bool givesNoDay(const icalrecurrencetype& rule, const icaltimetype& start) {
    const std::optional<IcalRuleDays> days = IcalRuleDays::of(rule, start);
    return days && days->daysPerYear().second == 0;
}

bool isSubDaily(const icalrecurrencetype& rule) {
    return rule.freq == ICAL_SECONDLY_RECURRENCE || rule.freq == ICAL_MINUTELY_RECURRENCE ||
           rule.freq == ICAL_HOURLY_RECURRENCE;
}

// Rules of a day or longer without COUNT can start anywhere between DTSTART
// and UNTIL (libical's own skip); libical counts COUNT from DTSTART and places
// shorter ones wrongly, so those move their start themselves.
bool libicalCanSkipAhead(const icalrecurrencetype& rule) {
    return rule.count == 0 && rule.freq >= ICAL_DAILY_RECURRENCE &&
           rule.freq <= ICAL_YEARLY_RECURRENCE;
}

// The length of one period of a rule that repeats more often than daily.
qint64 periodSeconds(const icalrecurrencetype& rule) {
    const qint64 unit = rule.freq == ICAL_HOURLY_RECURRENCE     ? 3600
                        : rule.freq == ICAL_MINUTELY_RECURRENCE ? 60
                                                                : 1;
    return unit * std::max<qint64>(rule.interval, 1);
}

QDateTime addPeriods(const QDateTime& fields, const icalrecurrencetype& rule, qint64 periods) {
    const int interval = std::max<int>(rule.interval, 1);
    switch (rule.freq) {
    case ICAL_YEARLY_RECURRENCE:
        return fields.addYears(int(periods * interval));
    case ICAL_MONTHLY_RECURRENCE:
        return fields.addMonths(int(periods * interval));
    case ICAL_WEEKLY_RECURRENCE:
        return fields.addDays(periods * interval * 7);
    case ICAL_DAILY_RECURRENCE:
        return fields.addDays(periods * interval);
    default:
        return fields.addSecs(periods * periodSeconds(rule));
    }
}

// The whole periods of `rule` from `start` to `target`, both wall-clock
// fields: as many as can be added to `start` without passing `target`.
qint64 wholePeriodsBetween(const QDateTime& start, const QDateTime& target,
                           const icalrecurrencetype& rule) {
    if (target <= start)
        return 0;
    const int interval = std::max<int>(rule.interval, 1);
    qint64 periods = 0;
    switch (rule.freq) {
    case ICAL_YEARLY_RECURRENCE:
        periods = (target.date().year() - start.date().year()) / interval;
        break;
    case ICAL_MONTHLY_RECURRENCE:
        periods = ((target.date().year() - start.date().year()) * 12 + target.date().month() -
                   start.date().month()) /
                  interval;
        break;
    case ICAL_WEEKLY_RECURRENCE:
        periods = start.secsTo(target) / (qint64(interval) * 7 * 86'400);
        break;
    case ICAL_DAILY_RECURRENCE:
        periods = start.secsTo(target) / (qint64(interval) * 86'400);
        break;
    default:
        periods = start.secsTo(target) / periodSeconds(rule);
        break;
    }
    while (periods > 0 && addPeriods(start, rule, periods) > target)
        --periods;
    return periods;
}

// Where a rule with COUNT and no BY-parts stands at `target` (wall-clock
// fields), by arithmetic: its last occurrence not after `target` and how many
// came before it. Only where every period gives exactly one occurrence: a
// monthly rule from the 29th or later, or a yearly one from 29 February,
// passes over the months or years without that day.
std::optional<IcalRulePosition> arithmeticPosition(const icalrecurrencetype& rule,
                                                   const icaltimetype& start,
                                                   const QDateTime& target) {
    if (rule.count <= 0 || icalRuleHasByParts(rule) || rule.rscale)
        return std::nullopt;
    if (isSubDaily(rule) && start.is_date)
        return std::nullopt;
    if (rule.freq == ICAL_MONTHLY_RECURRENCE && start.day > 28)
        return std::nullopt;
    if (rule.freq == ICAL_YEARLY_RECURRENCE && start.month == 2 && start.day == 29)
        return std::nullopt;
    const QDateTime first = naive(start);
    const qint64 periods =
        std::min<qint64>(wholePeriodsBetween(first, target, rule), rule.count - 1);
    if (periods <= 0)
        return std::nullopt;
    return IcalRulePosition{fromNaive(addPeriods(first, rule, periods), start), int(periods)};
}

class EventLayout {
public:
    EventLayout(const IcalEvent& event, const QSet<qint64>& replaced, const QDateTime& from,
                const QDateTime& to)
        : m_event(event)
        , m_replaced(replaced)
        , m_from(from)
        , m_to(to) {
        if (!event.repeats)
            return;
        for (const icaltimetype& excluded : event.repeats->excludedDates) {
            if (excluded.is_date && !event.isAllDay)
                m_excludedDays.insert(QDate(excluded.year, excluded.month, excluded.day));
            else
                m_excluded.insert(icalTimeToDateTime(excluded).toMSecsSinceEpoch());
        }
    }

    // Answers the first rule that was cut short, if any.
    std::optional<IcalRuleCut> layOut() {
        add(icalTimeToDateTime(m_event.start), std::nullopt);
        const IcalRepeats* repeats = m_event.repeats.get();
        // A replacement stands for one occurrence only.
        if (!repeats || repeats->recurrenceId)
            return std::nullopt;
        std::optional<IcalRuleCut> firstCut;
        if (repeats->rulePositions.size() != size_t(repeats->rules.size()))
            repeats->rulePositions.assign(size_t(repeats->rules.size()), std::nullopt);
        for (qsizetype at = 0; at < repeats->rules.size(); ++at) {
            const std::optional<IcalRuleCut> cut =
                followRule(repeats->rules[at], repeats->rulePositions[size_t(at)]);
            if (!firstCut)
                firstCut = cut;
        }
        for (const IcalExtraDate& extra : repeats->extraDates) {
            add(icalTimeToDateTime(extra.start),
                extra.end ? std::optional(icalTimeToDateTime(*extra.end)) : std::nullopt);
        }
        return firstCut;
    }

    std::vector<Occurrence>& occurrences() { return m_occurrences; }

private:
    // Libical gives up its own walk at UNTIL, so a rule whose days never come
    // (the 30th of February) stops just past the window instead of walking
    // to the end of its calendar.
    void endNearWindow(icalrecurrencetype& rule) const {
        const icaltimetype windowEnd = wallTimeAt(m_to.addSecs(3600), m_event.start);
        if (icaltime_is_null_time(rule.until) || icaltime_compare(windowEnd, rule.until) < 0)
            rule.until = windowEnd;
    }

    // An occurrence that starts before the window can still reach into it; a
    // day more covers the shift of local midnight across zones.
    QDateTime earliest() const {
        return (m_event.isAllDay ? m_from.addDays(-m_event.length)
                                 : m_from.addSecs(-m_event.length))
            .addDays(-1);
    }

    std::optional<IcalRuleCut> followRule(const QByteArray& text,
                                          std::optional<IcalRulePosition>& position) {
        icalrecurrencetype rule = icalrecurrencetype_from_string(text.constData());
        std::optional<IcalRuleCut> cut;
        if (rule.freq != ICAL_NO_RECURRENCE && !givesNoDay(rule, m_event.start))
            cut = rule.count > 0 ? followCounted(rule, position) : followUncounted(rule);
        std::free(rule.rscale);
        return cut;
    }

    // A rule without COUNT starts just before the window: libical skips a
    // rule of a day or longer itself; a shorter one moves its start on by
    // whole periods, which keeps every occurrence where it was.
    std::optional<IcalRuleCut> followUncounted(icalrecurrencetype& rule) {
        icaltimetype start = m_event.start;
        const QDateTime skipTo = earliest();
        if (isSubDaily(rule) && !start.is_date) {
            const QDateTime first = naive(start);
            const qint64 periods =
                wholePeriodsBetween(first, naive(wallTimeAt(skipTo, start)), rule);
            start = fromNaive(addPeriods(first, rule, periods), start);
        }
        endNearWindow(rule);
        const qint64 periods = periodsToWalk(rule, start);
        if (periods > IcalOccurrences::ruleLimit)
            return IcalRuleCut{IcalRuleCut::Bound::Periods, 0, periods};
        icalrecur_iterator* iterator = icalrecur_iterator_new(rule, start);
        if (!iterator)
            return std::nullopt;
        if (libicalCanSkipAhead(rule) && skipTo > icalTimeToDateTime(start))
            icalrecur_iterator_set_start(iterator, wallTimeAt(skipTo, start));
        const std::optional<IcalRuleCut> cut = follow(iterator, start, 0, nullptr);
        icalrecur_iterator_free(iterator);
        return cut;
    }

    // A rule with COUNT is followed from its start, as libical counts from
    // there: from the furthest of its last walk's position and the one
    // arithmetic gives, as a rule that begins there with what is left of
    // COUNT. An occurrence of the rule keeps its weekday, day and time, and
    // the rule's INTERVAL counts from it as well as from DTSTART.
    std::optional<IcalRuleCut> followCounted(icalrecurrencetype& rule,
                                             std::optional<IcalRulePosition>& position) {
        const QDateTime skipTo = earliest();
        IcalRulePosition from{m_event.start, 0};
        // BYSETPOS picks among a period's dates counted from its start, so
        // from a later occurrence it could pick others, and so does libical
        // with a weekday's place ("1MO") in a rule that is not monthly or
        // yearly, where it has no meaning; other calendars than the Gregorian
        // are left to libical whole.
        const bool resumable =
            !icalRulePartIsSet(rule.by_set_pos) && !rule.rscale && !hasWeekdayPlaces(rule);
        if (resumable && position && icalTimeToDateTime(position->at) <= skipTo)
            from = *position;
        if (const std::optional<IcalRulePosition> computed =
                arithmeticPosition(rule, m_event.start, naive(wallTimeAt(skipTo, m_event.start)));
            computed && computed->given > from.given)
            from = *computed;
        rule.count -= from.given;
        if (rule.count <= 0)
            return std::nullopt;
        endNearWindow(rule);
        std::optional<IcalRuleCut> cut;
        const qint64 periods = periodsToWalk(rule, from.at);
        if (periods > IcalOccurrences::ruleLimit) {
            // Walk what one query may; the next goes on from there.
            rule.until =
                fromNaive(addPeriods(naive(from.at), rule, IcalOccurrences::ruleLimit), from.at);
            cut = IcalRuleCut{IcalRuleCut::Bound::Periods, IcalOccurrences::ruleLimit,
                              periods - IcalOccurrences::ruleLimit};
        }
        icalrecur_iterator* iterator = icalrecur_iterator_new(rule, from.at);
        if (!iterator)
            return std::nullopt;
        IcalRulePosition reached = from;
        const std::optional<IcalRuleCut> walkCut = follow(iterator, from.at, from.given, &reached);
        icalrecur_iterator_free(iterator);
        if (resumable && (!position || reached.given > position->given ||
                          icalTimeToDateTime(position->at) > skipTo))
            position = reached;
        return walkCut ? walkCut : cut;
    }

    // Libical walks a rule that repeats more often than daily one second,
    // minute or hour at a time inside a single call, however far apart its
    // occurrences lie; each of those periods from `start` up to the rule's
    // end is a step of its budget, counted before libical is asked.
    qint64 periodsToWalk(const icalrecurrencetype& rule, const icaltimetype& start) const {
        if (!isSubDaily(rule) || start.is_date)
            return 0;
        return std::max<qint64>(naive(start).secsTo(naive(rule.until)), 0) / periodSeconds(rule);
    }

    // Adds what `iterator` gives until it ends or passes the window; a cut
    // when it gave `ruleLimit` occurrences first. `given` counts the rule's
    // occurrences before the iterator's first; `reached`, when given, takes
    // the last occurrence before the window and its count.
    std::optional<IcalRuleCut> follow(icalrecur_iterator* iterator, const icaltimetype& like,
                                      int given, IcalRulePosition* reached) {
        const QDateTime before = earliest();
        for (int steps = 0;; ++steps) {
            if (steps == IcalOccurrences::ruleLimit)
                return IcalRuleCut{IcalRuleCut::Bound::Occurrences, steps, 0};
            icaltimetype next = icalrecur_iterator_next(iterator);
            if (icaltime_is_null_time(next))
                return std::nullopt;
            next.zone = like.zone;
            const QDateTime start = icalTimeToDateTime(next);
            if (start >= m_to)
                return std::nullopt;
            if (reached && start <= before)
                *reached = {next, given + steps};
            add(start, std::nullopt);
        }
    }

    void add(const QDateTime& start, const std::optional<QDateTime>& end) {
        const qint64 key = start.toMSecsSinceEpoch();
        if (m_excluded.contains(key) || m_replaced.contains(key) || m_seen.contains(key))
            return;
        if (!m_excludedDays.isEmpty() && m_excludedDays.contains(start.toLocalTime().date()))
            return;
        m_seen.insert(key);
        Occurrence occurrence{start, end.value_or(endAfter(m_event, start))};
        if (occurrence.end < occurrence.start)
            occurrence.end = occurrence.start;
        if (overlaps(occurrence))
            m_occurrences.push_back(std::move(occurrence));
    }

    bool overlaps(const Occurrence& occurrence) const {
        if (occurrence.start >= m_to)
            return false;
        return occurrence.end > m_from ||
               (occurrence.start == occurrence.end && occurrence.start >= m_from);
    }

    const IcalEvent& m_event;
    const QSet<qint64>& m_replaced;
    const QDateTime& m_from;
    const QDateTime& m_to;
    QSet<qint64> m_excluded;
    QSet<QDate> m_excludedDays;
    QSet<qint64> m_seen;
    std::vector<Occurrence> m_occurrences;
};

} // namespace

QString IcalRuleCut::describe() const {
    if (bound == Bound::Occurrences) {
        return u"it gave %1 occurrences before the end of the window, the most one query "
               u"follows"_s.arg(steps);
    }
    if (steps == 0) {
        return u"it repeats more often than daily and would walk %1 periods to the end of the "
               u"window, more than the %2 one query walks"_s.arg(periodsLeft)
                   .arg(IcalOccurrences::ruleLimit);
    }
    return u"it repeats more often than daily and walked %1 periods, the most one query "
           u"walks, with %2 left to the end of the window; the next query goes on from there"_s
               .arg(steps)
               .arg(periodsLeft);
}

std::optional<IcalRuleCut> IcalOccurrences::forEach(const IcalCalendarFile& file,
                                                    const QDateTime& from, const QDateTime& to,
                                                    const Found& found) {
    // The occurrences each UID's replacements take over, by original start.
    QHash<QString, QSet<qint64>> replacedByUid;
    for (const IcalEvent& event : file.events()) {
        if (const icaltimetype* replaced = event.recurrenceId())
            replacedByUid[event.uid()].insert(icalTimeToDateTime(*replaced).toMSecsSinceEpoch());
    }
    static const QSet<qint64> noneReplaced;
    std::optional<IcalRuleCut> firstCut;
    for (const IcalEvent& event : file.events()) {
        const bool replacement = event.recurrenceId() != nullptr;
        if (replacement && event.isCancelled)
            continue;
        // Most files replace nothing: no look-up, and no copy of the UID.
        const auto replaced = replacement || replacedByUid.isEmpty()
                                  ? replacedByUid.cend()
                                  : replacedByUid.constFind(event.uid());
        EventLayout layout(event, replaced == replacedByUid.cend() ? noneReplaced : *replaced, from,
                           to);
        const std::optional<IcalRuleCut> cut = layout.layOut();
        if (!firstCut)
            firstCut = cut;
        std::vector<Occurrence>& occurrences = layout.occurrences();
        std::stable_sort(
            occurrences.begin(), occurrences.end(),
            [](const Occurrence& a, const Occurrence& b) { return a.start < b.start; });
        for (const Occurrence& occurrence : occurrences)
            found(event, occurrence.start, occurrence.end);
    }
    return firstCut;
}

} // namespace Orv
