// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/linux/IcalOccurrences.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <cstdlib>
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

class EventLayout {
public:
    EventLayout(const IcalEvent& event, const QSet<qint64>& replaced, const QDateTime& from,
                const QDateTime& to)
        : m_event(event)
        , m_replaced(replaced)
        , m_from(from)
        , m_to(to) {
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
    bool followRule(const QByteArray& text) {
        icalrecurrencetype rule = icalrecurrencetype_from_string(text.constData());
        bool whole = true;
        if (rule.freq != ICAL_NO_RECURRENCE) {
            if (icalrecur_iterator* iterator = icalrecur_iterator_new(rule, m_event.start)) {
                whole = walk(iterator, rule);
                icalrecur_iterator_free(iterator);
            }
        }
        std::free(rule.rscale);
        return whole;
    }

    bool walk(icalrecur_iterator* iterator, const icalrecurrencetype& rule) {
        // An occurrence that starts before the window can still reach into
        // it; a day more covers the shift of local midnight across zones.
        const QDateTime earliest =
            (m_event.isAllDay ? m_from.addDays(-m_event.length) : m_from.addSecs(-m_event.length))
                .addDays(-1);
        if (canSkipAhead(rule) && earliest > icalTimeToDateTime(m_event.start))
            icalrecur_iterator_set_start(iterator, wallTimeAt(earliest, m_event.start));
        for (int followed = 0; followed < IcalOccurrences::ruleLimit; ++followed) {
            icaltimetype next = icalrecur_iterator_next(iterator);
            if (icaltime_is_null_time(next))
                return true;
            next.zone = m_event.start.zone;
            const QDateTime start = icalTimeToDateTime(next);
            if (start >= m_to)
                return true;
            add(start, std::nullopt);
        }
        return false;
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

bool IcalOccurrences::forEach(const IcalCalendarFile& file, const QDateTime& from,
                              const QDateTime& to, const Found& found) {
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
                           from, to);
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
