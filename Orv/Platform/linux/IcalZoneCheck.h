// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

typedef struct icalcomponent_impl icalcomponent;

namespace Orv {

/// Whether libical can work out the changes of offset the VTIMEZONE
/// `definition` makes in bounded time. Libical lays out every change of a
/// zone from its first to decades ahead the first time the zone converts a
/// time, walking each STANDARD and DAYLIGHT part's rule: a rule that repeats
/// every second would hold the caller for hours and fill its memory. Accepted
/// is what real zones write: a part with fixed dates (DTSTART, RDATE) or a
/// yearly rule giving a few dates a year. Any thread; libical's own state is
/// not touched.
bool hasBoundedObservances(icalcomponent* definition);

/// The TZID `definition` names; empty for none.
QString timeZoneId(icalcomponent* definition);

/// The log line for a file whose definition of `tzid` was not accepted:
/// what its times are read in instead, the system's zone of that name when
/// libical knows one, else local time. `fileName` names the file.
QString unboundedZoneMessage(const QString& fileName, const QString& tzid);

} // namespace Orv
