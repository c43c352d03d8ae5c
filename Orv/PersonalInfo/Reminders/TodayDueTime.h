// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>

namespace Orv {

/// When a reminder asked for "today" (or "tonight") is due, never at a time
/// already gone: `planned` (09:00 for a day, 20:00 for tonight), or when that
/// has passed, `now` rounded up to the next quarter hour (10:07 gives 10:15;
/// 10:15:00 stays). Pure; any thread.
QDateTime todayDueTime(const QDateTime& planned, const QDateTime& now);

/// Which stretch of the clock `now` falls in, as a number: the instants of
/// one stretch are a quarter hour's start alone or the rest of that quarter
/// hour, so they share their rounding by `todayDueTime` and, every zone in
/// use being offset from UTC by whole quarter hours, their local date. Pure;
/// any thread.
qint64 quarterHourStretch(const QDateTime& now);

} // namespace Orv
