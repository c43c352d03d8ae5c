// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QTimeZone>

namespace Orv {

/// The instant a wall clock in `zone` shows as `time` on `date`. A time the
/// clocks skip when they go forward (02:30 on the night they jump from 02:00
/// to 03:00) is moved forward by the gap, to 03:30, where a clock set the
/// evening before would be then. Invalid only for an invalid date or time.
/// Pure; any thread.
QDateTime wallClockTime(QDate date, QTime time, const QTimeZone& zone);

} // namespace Orv
