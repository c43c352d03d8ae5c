// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/linux/IcalCalendarFile.h"

#include <QDateTime>

#include <chrono>
#include <functional>

namespace Orv {

/// Lays out the events of calendar files in time. Runs on the calendar worker.
class IcalOccurrences {
public:
    /// A rule is followed for at most this many steps per query, so a rule
    /// that repeats every second for years, or one that asks for a day no
    /// month has, cannot stall the worker. A step is an occurrence the rule
    /// gives, or one of the periods it walks (a second, minute or hour) for
    /// a rule that repeats more often than daily.
    static constexpr int ruleLimit = 10'000;

    /// And for at most this long per query, read from the time source the
    /// caller gives.
    static constexpr std::chrono::milliseconds ruleTimeLimit{5};

    /// A monotonic time; the store reads `threadCpuTime`, tests one of
    /// their own.
    using SteadyTime = std::function<std::chrono::steady_clock::time_point()>;

    /// The CPU time the calling thread has used, as a monotonic time: a rule
    /// is cut for the work it takes, not for the time a busy machine keeps
    /// the worker waiting, so a loaded desktop loses no occurrence.
    static std::chrono::steady_clock::time_point threadCpuTime();

    /// Receives one occurrence: its event, start and end.
    using Found = std::function<void(const IcalEvent&, const QDateTime&, const QDateTime&)>;

    /// Calls `found` for every occurrence in `file` that overlaps [from, to),
    /// each event's in time order: repeats by its RRULE and RDATE values
    /// without its EXDATE values, where an occurrence that another VEVENT of
    /// the same UID replaces (RECURRENCE-ID) gives way to that one, and a
    /// cancelled replacement takes its occurrence away. Returns false when a
    /// rule was cut at `ruleLimit` or `ruleTimeLimit`.
    static bool forEach(const IcalCalendarFile& file, const QDateTime& from, const QDateTime& to,
                        const Found& found, const SteadyTime& now);
};

} // namespace Orv
