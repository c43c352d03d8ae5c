// SPDX-License-Identifier: GPL-3.0-or-later
#include "PersonalInfo/Reminders/TodayDueTime.h"

#include <QTimeZone>

namespace Orv {

namespace {

// Every zone in use is offset from UTC by whole quarter hours, so the
// instant's quarter hours are the wall clock's.
constexpr qint64 quarterHourMs = 15 * 60 * 1000;

qint64 remainderInQuarterHour(qint64 ms) {
    return ((ms % quarterHourMs) + quarterHourMs) % quarterHourMs;
}

} // namespace

QDateTime todayDueTime(const QDateTime& planned, const QDateTime& now) {
    if (planned >= now)
        return planned;
    const qint64 ms = now.toMSecsSinceEpoch();
    const qint64 remainder = remainderInQuarterHour(ms);
    const qint64 rounded = remainder == 0 ? ms : ms - remainder + quarterHourMs;
    return QDateTime::fromMSecsSinceEpoch(rounded, planned.timeZone());
}

qint64 quarterHourStretch(const QDateTime& now) {
    const qint64 ms = now.toMSecsSinceEpoch();
    const qint64 remainder = remainderInQuarterHour(ms);
    return (ms - remainder) / quarterHourMs * 2 + (remainder == 0 ? 0 : 1);
}

} // namespace Orv
