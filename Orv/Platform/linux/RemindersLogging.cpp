// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/linux/RemindersLogging.h"

namespace Orv {

Q_LOGGING_CATEGORY(lcReminders, "orv.reminders")

} // namespace Orv
