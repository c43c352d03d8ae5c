// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLoggingCategory>

namespace Orv {

/// The calendar in the launcher ("orv.calendar", as the calendar store's
/// own lines): links and applications it would not open. What an event says
/// never reaches a log.
Q_DECLARE_LOGGING_CATEGORY(lcCalendarLauncher)

/// The contacts in the launcher ("orv.contacts", as the contact store's own
/// lines): links and applications it would not open. Never a name, address
/// or number.
Q_DECLARE_LOGGING_CATEGORY(lcContactsLauncher)

/// The reminders in the launcher ("orv.reminders", as the reminder store's
/// own lines): adds that failed and the application it cannot open. Never a
/// reminder's title.
Q_DECLARE_LOGGING_CATEGORY(lcRemindersLauncher)

} // namespace Orv
