// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

namespace Orv {

/// One incomplete reminder as the reminders service hands it out. Plain
/// value; any thread.
struct ReminderSnapshot {
    /// The store's identifier; every change finds the reminder by it.
    QString identifier;
    /// The title; "(Untitled)" when it has none.
    QString title;
    std::optional<QDateTime> dueDate;
    /// The title of the list that holds it.
    std::optional<QString> calendarTitle;

    friend bool operator==(const ReminderSnapshot&, const ReminderSnapshot&) = default;
};

} // namespace Orv
