// SPDX-License-Identifier: GPL-3.0-or-later
#include "Core/Time/WallClockTime.h"

namespace Orv {

QDateTime wallClockTime(QDate date, QTime time, const QTimeZone& zone) {
    const QDateTime instant(date, time, zone);
    if (instant.isValid() || !date.isValid() || !time.isValid())
        return instant;
    // A skipped time: read it with the offset in force before the change.
    // Zones change at most once a day, so a day earlier is before it.
    const QDateTime asUtc(date, time, Qt::UTC);
    return asUtc.addSecs(-zone.offsetFromUtc(asUtc.addDays(-1))).toTimeZone(zone);
}

} // namespace Orv
