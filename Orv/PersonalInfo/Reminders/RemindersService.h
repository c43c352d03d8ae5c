// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "PersonalInfo/Reminders/ReminderSnapshot.h"
#include "Platform/ReminderStore.h"

#include <QCoro/QCoroTask>
#include <QList>

#include <chrono>
#include <memory>

namespace Orv {

class Clock;

/// Lists, creates and changes the user's reminders through a
/// `ReminderStore`. Main thread only; a listing's fetch, sort and conversion
/// run off it, and the main thread only waits, never longer than
/// `listingLimit` on the clock.
class RemindersService {
public:
    static constexpr std::chrono::milliseconds listingLimit{1500};

    /// `store` and `clock` outlive the service and every listing it started.
    RemindersService(ReminderStore& store, Clock& clock);

    /// Whether the store's access is granted now.
    bool hasAccess() const;
    /// Asks the user for access; whether it is granted afterwards.
    QCoro::Task<bool> requestAccess();

    /// Why the store has nowhere to add a reminder ("no task list in
    /// ~/.calendars"), in the words of a refused change; none when it has.
    std::optional<QString> addBlocker() const;
    /// Creates a reminder titled `title` (trimmed) in the default list, due
    /// at `due`'s local minute (seconds dropped, no time zone kept). Refused,
    /// with the reason, without access, for a blank title, or when the
    /// store saves nothing.
    ReminderChange add(const QString& title, std::optional<QDateTime> due);
    /// Marks the reminder complete (a repeating one: this time); not saved
    /// when `identifier` names no reminder, refused when the store says why.
    ReminderChange complete(const QString& identifier);
    /// Removes the reminder; false as `complete`.
    bool remove(const QString& identifier);
    /// Sets the due date to `due`'s local minute, or clears it for none;
    /// false as `complete`.
    bool setDueDate(const QString& identifier, std::optional<QDateTime> due);

    /// The incomplete reminders, sorted: by due instant (undated last), then
    /// by title in code-point order ("Zebra" before "apple"; no title as "").
    /// Without access an empty list at once and the store is not asked. An
    /// empty list when the store has not answered within `listingLimit`; its
    /// late answer is dropped.
    QCoro::Task<QList<ReminderSnapshot>> incompleteReminders();

    /// `due`'s local year, month, day, hour and minute.
    static ReminderDueComponents componentsOf(const QDateTime& due);
    /// `reminders` in display order, as snapshots. Any thread.
    static QList<ReminderSnapshot> sortedSnapshots(QList<StoreReminder> reminders);

private:
    /// Whether `identifier` names a reminder.
    bool isReminder(const QString& identifier);

    ReminderStore& m_store;
    Clock& m_clock;

    /// The last list the store answered and its snapshots in display order:
    /// a store that answers the same list again (most listings, one per
    /// keystroke) is not sorted again. Shared with the store's threads.
    struct LastSorted;
    std::shared_ptr<LastSorted> m_lastSorted;
};

} // namespace Orv
