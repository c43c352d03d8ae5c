// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/linux/IcalCalendarFile.h"

#include <QDateTime>

#include <functional>

namespace Orv {

/// Lays out the events of calendar files in time. Runs on the calendar worker.
class IcalOccurrences {
public:
    /// A rule is followed for at most this many occurrences per query, so a
    /// rule that repeats every second for years cannot stall the worker.
    static constexpr int ruleLimit = 10'000;

    /// Receives one occurrence: its event, start and end.
    using Found = std::function<void(const IcalEvent&, const QDateTime&, const QDateTime&)>;

    /// Calls `found` for every occurrence in `file` that overlaps [from, to),
    /// each event's in time order: repeats by its RRULE and RDATE values
    /// without its EXDATE values, where an occurrence that another VEVENT of
    /// the same UID replaces (RECURRENCE-ID) gives way to that one, and a
    /// cancelled replacement takes its occurrence away. Returns false when a
    /// rule was cut at `ruleLimit`.
    static bool forEach(const IcalCalendarFile& file, const QDateTime& from, const QDateTime& to,
                        const Found& found);
};

} // namespace Orv
