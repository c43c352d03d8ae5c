// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLoggingCategory>

namespace Orv {

/// Reading and writing reminders in the calendar folders ("orv.reminders").
/// File names only: what a reminder says never reaches a log.
Q_DECLARE_LOGGING_CATEGORY(lcReminders)

} // namespace Orv
