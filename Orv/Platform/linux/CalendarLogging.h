// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLoggingCategory>

namespace Orv {

/// Reading the calendar folders ("orv.calendar"). File names only: what an
/// event says never reaches a log.
Q_DECLARE_LOGGING_CATEGORY(lcCalendar)

} // namespace Orv
