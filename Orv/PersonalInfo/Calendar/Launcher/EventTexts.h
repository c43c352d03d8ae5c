// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Core/Formatting/DateFormatter.h"
#include "PersonalInfo/Calendar/CalendarEventSnapshot.h"

#include <QString>

namespace Orv::EventTexts {

// How an event's times read in its row and in its copied details, in the
// date styles of `dates` (the default locale's unless given) and the
// process's time zone. Pure; main thread (the locale is the default one).

/// "All-day", or the start and end times joined by " – ".
QString shortTimeRange(const CalendarEventSnapshot& event,
                       const DateFormatter& dates = DateFormatter::styles());

/// "All-day " and the medium start date; for one day the medium date, ", "
/// and the time range; across days each end's medium date and short time,
/// joined by " – ".
QString timeRange(const CalendarEventSnapshot& event,
                  const DateFormatter& dates = DateFormatter::styles());

/// The title, then "Time: …", "Location: …" (when not empty), "Calendar: …"
/// (when not empty) and "Meeting Link: …" (when there is one), one a line.
QString details(const CalendarEventSnapshot& event,
                const DateFormatter& dates = DateFormatter::styles());

} // namespace Orv::EventTexts
