// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/linux/CalendarLogging.h"

namespace Orv {

Q_LOGGING_CATEGORY(lcCalendar, "orv.calendar")

} // namespace Orv
