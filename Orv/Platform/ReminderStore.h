// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/PermissionStatus.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace Orv {

/// A due date as a reminder stores it: a wall-clock minute of the local
/// calendar, with no time zone (it stays 09:00 wherever the user travels).
struct ReminderDueComponents {
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;

    friend bool operator==(const ReminderDueComponents&, const ReminderDueComponents&) = default;
};

/// One incomplete reminder as a store hands it out. Plain value; any thread.
struct StoreReminder {
    QString identifier;
    std::optional<QString> title;
    /// The instant the stored due date names; none without one.
    std::optional<QDateTime> due;
    /// The title of the list that holds it.
    std::optional<QString> listTitle;

    friend bool operator==(const StoreReminder&, const StoreReminder&) = default;
};

/// The user's reminders. Main thread, except where a member says otherwise.
class ReminderStore {
public:
    /// What an identifier names.
    enum class ItemKind { Nothing, Reminder, OtherItem };

    virtual ~ReminderStore() = default;

    /// Whether Orv may read and change the reminders now; asked afresh.
    virtual PermissionStatus accessStatus() const = 0;
    /// Asks the user for access; answers whether it is granted afterwards.
    virtual QCoro::Task<bool> requestAccess() = 0;

    /// Creates a reminder titled `title` in the default list; true when saved.
    virtual bool add(const QString& title, std::optional<ReminderDueComponents> due) = 0;
    /// What `identifier` names.
    virtual ItemKind kindOf(const QString& identifier) = 0;
    /// Marks the reminder complete; true when saved.
    virtual bool complete(const QString& identifier) = 0;
    /// Removes the reminder; true when removed.
    virtual bool remove(const QString& identifier) = 0;
    /// Sets the due date, or clears it for none; true when saved.
    virtual bool setDue(const QString& identifier, std::optional<ReminderDueComponents> due) = 0;

    /// Fetches every incomplete reminder and calls `completion` once with
    /// them, on a thread of the store's choosing (possibly late, or never
    /// for a store that hangs). Returns at once.
    virtual void fetchIncomplete(std::function<void(QList<StoreReminder>)> completion) = 0;
};

} // namespace Orv
