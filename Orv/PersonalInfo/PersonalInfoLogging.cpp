// SPDX-License-Identifier: GPL-3.0-or-later
#include "PersonalInfo/PersonalInfoLogging.h"

namespace Orv {

// Defines the logging categories the header declares, under the names that filter rules match.
Q_LOGGING_CATEGORY(lcCalendarLauncher, "orv.calendar")
Q_LOGGING_CATEGORY(lcContactsLauncher, "orv.contacts")
Q_LOGGING_CATEGORY(lcRemindersLauncher, "orv.reminders")

} // namespace Orv
