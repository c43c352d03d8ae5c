// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/linux/IcalOccurrences.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <vector>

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

// Rules of a day or longer can start anywhere between DTSTART and UNTIL;
// libical counts COUNT from DTSTART and places shorter ones wrongly.
bool canSkipAhead(const icalrecurrencetype& rule) {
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

// Wall-clock seconds from `from` to `to`, both in one zone.
qint64 wallSecondsBetween(const icaltimetype& from, const icaltimetype& to) {
    const auto naive = [](const icaltimetype& time) {
        return QDateTime(QDate(time.year, time.month, time.day),
                         QTime(time.hour, time.minute, time.second), Qt::UTC);
    };
    return naive(from).secsTo(naive(to));
}

// What one rule may spend on one query: steps and time.
class RuleBudget {
public:
    explicit RuleBudget(const IcalOccurrences::SteadyTime& now)
        : m_now(now)
        , m_deadline(now() + IcalOccurrences::ruleTimeLimit) {}

    // Takes `steps`; false once the rule has had its share.
    bool spend(qint64 steps) {
        m_left -= steps;
        return m_left >= 0 && m_now() < m_deadline;
    }

private:
    const IcalOccurrences::SteadyTime& m_now;
    const std::chrono::steady_clock::time_point m_deadline;
    qint64 m_left = IcalOccurrences::ruleLimit;
};

class EventLayout {
public:
    EventLayout(const IcalEvent& event, const QSet<qint64>& replaced, const QDateTime& from,
                const QDateTime& to, const IcalOccurrences::SteadyTime& now)
        : m_event(event)
        , m_replaced(replaced)
        , m_from(from)
        , m_to(to)
        , m_now(now) {
        for (const icaltimetype& excluded : event.excludedDates) {
            if (excluded.is_date && !event.isAllDay)
                m_excludedDays.insert(QDate(excluded.year, excluded.month, excluded.day));
            else
                m_excluded.insert(icalTimeToDateTime(excluded).toMSecsSinceEpoch());
        }
    }

    // Returns false when a rule was cut short.
    bool layOut() {
        bool whole = true;
        add(icalTimeToDateTime(m_event.start), std::nullopt);
        // A replacement stands for one occurrence only.
        if (m_event.recurrenceId)
            return whole;
        for (const QByteArray& rule : m_event.rules)
            whole = followRule(rule) && whole;
        for (const IcalExtraDate& extra : m_event.extraDates) {
            add(icalTimeToDateTime(extra.start),
                extra.end ? std::optional(icalTimeToDateTime(*extra.end)) : std::nullopt);
        }
        return whole;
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

    bool followRule(const QByteArray& text) {
        icalrecurrencetype rule = icalrecurrencetype_from_string(text.constData());
        bool whole = true;
        if (rule.freq != ICAL_NO_RECURRENCE) {
            endNearWindow(rule);
            RuleBudget budget(m_now);
            whole = budget.spend(periodsToWalk(rule)) && walk(rule, budget);
        }
        std::free(rule.rscale);
        return whole;
    }

    // Libical walks a rule that repeats more often than daily one second,
    // minute or hour at a time inside a single call, however far apart its
    // occurrences lie, from DTSTART on; each of those periods up to the
    // rule's end is a step of its budget, taken before libical is asked.
    qint64 periodsToWalk(const icalrecurrencetype& rule) const {
        if (rule.freq >= ICAL_DAILY_RECURRENCE || m_event.start.is_date)
            return 0;
        return std::max<qint64>(wallSecondsBetween(m_event.start, rule.until), 0) /
               periodSeconds(rule);
    }

    bool walk(const icalrecurrencetype& rule, RuleBudget& budget) {
        icalrecur_iterator* iterator = icalrecur_iterator_new(rule, m_event.start);
        if (!iterator)
            return true;
        const QDateTime skipTo = earliest();
        if (canSkipAhead(rule) && skipTo > icalTimeToDateTime(m_event.start))
            icalrecur_iterator_set_start(iterator, wallTimeAt(skipTo, m_event.start));
        const bool whole = follow(iterator, budget);
        icalrecur_iterator_free(iterator);
        return whole;
    }

    // Adds what `iterator` gives until it ends or passes the window; false
    // when the budget ran out first.
    bool follow(icalrecur_iterator* iterator, RuleBudget& budget) {
        for (;;) {
            if (!budget.spend(1))
                return false;
            icaltimetype next = icalrecur_iterator_next(iterator);
            if (icaltime_is_null_time(next))
                return true;
            next.zone = m_event.start.zone;
            const QDateTime start = icalTimeToDateTime(next);
            if (start >= m_to)
                return true;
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
    const IcalOccurrences::SteadyTime& m_now;
    QSet<qint64> m_excluded;
    QSet<QDate> m_excludedDays;
    QSet<qint64> m_seen;
    std::vector<Occurrence> m_occurrences;
};

} // namespace

std::chrono::steady_clock::time_point IcalOccurrences::threadCpuTime() {
    timespec spent{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &spent);
    return std::chrono::steady_clock::time_point(
        std::chrono::duration_cast<std::chrono::steady_clock::duration>(
            std::chrono::seconds(spent.tv_sec) + std::chrono::nanoseconds(spent.tv_nsec)));
}

bool IcalOccurrences::forEach(const IcalCalendarFile& file, const QDateTime& from,
                              const QDateTime& to, const Found& found, const SteadyTime& now) {
    // The occurrences each UID's replacements take over, by original start.
    QHash<QString, QSet<qint64>> replacedByUid;
    for (const IcalEvent& event : file.events()) {
        if (event.recurrenceId)
            replacedByUid[event.uid].insert(
                icalTimeToDateTime(*event.recurrenceId).toMSecsSinceEpoch());
    }
    static const QSet<qint64> noneReplaced;
    bool whole = true;
    for (const IcalEvent& event : file.events()) {
        if (event.recurrenceId && event.isCancelled)
            continue;
        const auto replaced = replacedByUid.constFind(event.uid);
        EventLayout layout(event,
                           event.recurrenceId || replaced == replacedByUid.cend() ? noneReplaced
                                                                                  : *replaced,
                           from, to, now);
        whole = layout.layOut() && whole;
        std::vector<Occurrence>& occurrences = layout.occurrences();
        std::stable_sort(
            occurrences.begin(), occurrences.end(),
            [](const Occurrence& a, const Occurrence& b) { return a.start < b.start; });
        for (const Occurrence& occurrence : occurrences)
            found(event, occurrence.start, occurrence.end);
    }
    return whole;
}

} // namespace Orv
