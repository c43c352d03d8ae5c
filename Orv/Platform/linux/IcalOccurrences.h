// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/linux/IcalCalendarFile.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>

namespace Orv {

/// Why a rule was not followed to the end of a window, and how far it went.
struct IcalRuleCut {
    enum class Bound {
        /// It gave `IcalOccurrences::ruleLimit` occurrences first.
        Occurrences,
        /// It repeats more often than daily and has more periods (seconds,
        /// minutes or hours) to walk than the limit; libical walks each one.
        Periods,
    };
    Bound bound = Bound::Occurrences;
    /// The steps the rule took before it stopped.
    qint64 steps = 0;
    /// For `Periods`: the periods it had left to walk when it stopped.
    qint64 periodsLeft = 0;

    /// Says which bound ended the walk and after how many steps, for a log line.
    QString describe() const;
};

/// Lays out the events of calendar files in time. Runs on the calendar worker.
class IcalOccurrences {
public:
    /// A rule is followed for at most this many steps per query, so a rule
    /// that repeats every second for years, or one that asks for a day no
    /// month has, cannot stall the worker, and the answer depends on the
    /// file alone, never on how busy the machine is. A step is an occurrence
    /// the rule gives, or one of the periods it walks (a second, minute or
    /// hour) for a rule that repeats more often than daily. That is enough
    /// for twenty years of a daily or weekday rule walked from its start.
    static constexpr int ruleLimit = 10'000;

    /// Receives one occurrence: its event, start and end.
    using Found = std::function<void(const IcalEvent&, const QDateTime&, const QDateTime&)>;

    /// Calls `found` for every occurrence in `file` that overlaps [from, to),
    /// each event's in time order: repeats by its RRULE and RDATE values
    /// without its EXDATE values, where an occurrence that another VEVENT of
    /// the same UID replaces (RECURRENCE-ID) gives way to that one, and a
    /// cancelled replacement takes its occurrence away. Rules without COUNT
    /// start just before the window; a rule with COUNT is worked out by
    /// arithmetic where it has no BY-parts, else walked from where the last
    /// query left it (kept with `file`) or from its start. Answers the first
    /// rule cut at `ruleLimit`, if any.
    static std::optional<IcalRuleCut> forEach(const IcalCalendarFile& file, const QDateTime& from,
                                              const QDateTime& to, const Found& found);
};

} // namespace Orv
