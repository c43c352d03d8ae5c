// SPDX-License-Identifier: GPL-3.0-or-later
#include "PersonalInfo/Reminders/TodayDueTime.h"

#include <QTimeZone>

namespace Orv {

namespace {

// Every zone in use is offset from UTC by whole quarter hours, so the
// instant's quarter hours are the wall clock's.
constexpr qint64 quarterHourMs = 15 * 60 * 1000;

} // namespace

QDateTime todayDueTime(const QDateTime& planned, const QDateTime& now) {
    if (planned >= now)
        return planned;
    const qint64 ms = now.toMSecsSinceEpoch();
    const qint64 remainder = ((ms % quarterHourMs) + quarterHourMs) % quarterHourMs;
    const qint64 rounded = remainder == 0 ? ms : ms - remainder + quarterHourMs;
    return QDateTime::fromMSecsSinceEpoch(rounded, planned.timeZone());
}

} // namespace Orv
