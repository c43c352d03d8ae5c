// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

namespace Orv {

// The arguments of the reminder commands that take more than a text. Plain
// values; main thread.

/// "orv.reminders.add": the title and, when one was read, the due date.
struct AddReminderInvocation {
    QString title;
    std::optional<QDateTime> dueDate;

    friend bool operator==(const AddReminderInvocation&, const AddReminderInvocation&) = default;
};

/// "orv.reminders.setDueDate": the reminder and its new due date; none
/// clears it.
struct ReminderDueDateInvocation {
    QString identifier;
    std::optional<QDateTime> dueDate;

    friend bool operator==(const ReminderDueDateInvocation&,
                           const ReminderDueDateInvocation&) = default;
};

} // namespace Orv
