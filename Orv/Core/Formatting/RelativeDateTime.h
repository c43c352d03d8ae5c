// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QString>

namespace Orv {

/// `date` described relative to `now` in abbreviated units, the way a list
/// row says when something happened: "2 hr. ago", "in 5 min.", "1 day ago",
/// "3 wk. ago", "in 1 yr.". The unit is the largest calendar unit (year,
/// month, week, day, hour, minute, second) of which at least one whole unit
/// lies between the two moments, counted in local time; the count is whole
/// units, never rounded up. Equal moments give "in 0 sec.". English texts
/// (other languages fall back to them). Pure; any thread.
QString abbreviatedRelativeDateTime(const QDateTime& date, const QDateTime& now);

} // namespace Orv
