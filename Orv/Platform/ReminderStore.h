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

/// What a change the user asked for came to: saved; not saved, with nothing
/// more to tell (the reminder is gone); or refused, with the reason in words
/// that follow "Couldn't add the reminder: " ("no task list in
/// ~/.calendars"). Plain value; any thread.
class ReminderChange {
public:
    static ReminderChange saved() { return ReminderChange(true, {}); }
    static ReminderChange notSaved() { return ReminderChange(false, {}); }
    static ReminderChange refused(QString reason) {
        return ReminderChange(false, std::move(reason));
    }

    bool isSaved() const { return m_saved; }
    explicit operator bool() const { return m_saved; }
    /// Why it was refused; none when saved or when there is nothing to tell.
    const std::optional<QString>& reason() const { return m_reason; }

private:
    ReminderChange(bool saved, std::optional<QString> reason)
        : m_saved(saved)
        , m_reason(std::move(reason)) {}

    bool m_saved = false;
    std::optional<QString> m_reason;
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

    /// Why a reminder cannot be added now, in the words of a refused change
    /// ("no task list in ~/.calendars"); none when it can. Quick: asked as
    /// the user types.
    virtual std::optional<QString> addBlocker() const = 0;
    /// Creates a reminder titled `title` in the default list. Refused, with
    /// the reason, when there is no list to add to, the due date is one the
    /// store cannot keep, or the write fails.
    virtual ReminderChange add(const QString& title, std::optional<ReminderDueComponents> due) = 0;
    /// What `identifier` names.
    virtual ItemKind kindOf(const QString& identifier) = 0;
    /// Marks the reminder complete; a repeating one has its next occurrence
    /// left open instead. Not saved when the reminder is gone; refused, with
    /// the reason, when it cannot be done.
    virtual ReminderChange complete(const QString& identifier) = 0;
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
