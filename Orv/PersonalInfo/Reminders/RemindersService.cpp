// SPDX-License-Identifier: GPL-3.0-or-later
#include "PersonalInfo/Reminders/RemindersService.h"

#include "Core/Async/Clock.h"
#include "Core/Matching/CodePointOrder.h"

#include <QCoro/QCoroSignal>
#include <QMutex>
#include <QObject>
#include <QPointer>

#include <algorithm>
#include <memory>

using namespace Qt::StringLiterals;

namespace Orv {

namespace {

/// One listing's race between the store's answer and the time limit; both
/// are delivered on the main thread, so a flag makes the first one win.
class ListingRace final : public QObject {
    Q_OBJECT
public:
    // Called once by the timer and once by the store's answer, in either order. Both calls run on
    // one thread, so the flag needs no lock.
    void deliver(const QList<ReminderSnapshot>& reminders) {
        if (m_delivered)
            return;
        // Set before the signal, so a second delivery made from within a receiver already finds it
        // set.
        m_delivered = true;
        Q_EMIT delivered(reminders);
    }

Q_SIGNALS:
    void delivered(const QList<ReminderSnapshot>& reminders);

private:
    bool m_delivered = false;
};

} // namespace

// `mutex` guards both lists, which are replaced together: `sorted` must always be the display
// order of `fetched`, or a later equal answer would return the wrong rows.
struct RemindersService::LastSorted {
    QMutex mutex;
    QList<StoreReminder> fetched;
    QList<ReminderSnapshot> sorted;
};

RemindersService::RemindersService(ReminderStore& store, Clock& clock)
    : m_store(store)
    , m_clock(clock)
    , m_lastSorted(std::make_shared<LastSorted>()) {}

bool RemindersService::hasAccess() const {
    return m_store.accessStatus() == PermissionStatus::Granted;
}

QCoro::Task<bool> RemindersService::requestAccess() {
    co_return co_await m_store.requestAccess();
}

// Converts to local time first, then drops the seconds: 14:30:45 UTC on a machine two hours ahead
// becomes 16:30 of that day, and 23:10 UTC becomes 01:10 of the next.
ReminderDueComponents RemindersService::componentsOf(const QDateTime& due) {
    const QDateTime local = due.toLocalTime();
    return {local.date().year(), local.date().month(), local.date().day(), local.time().hour(),
            local.time().minute()};
}

std::optional<QString> RemindersService::addBlocker() const {
    return m_store.addBlocker();
}

ReminderChange RemindersService::add(const QString& title, std::optional<QDateTime> due) {
    // Access is checked before the title, so without it even a blank title is refused for the
    // access. The store's own reason is preferred over the general one.
    if (!hasAccess())
        return ReminderChange::refused(
            m_store.addBlocker().value_or(u"Orv has no access to your reminders"_s));
    const QString trimmed = title.trimmed();
    if (trimmed.isEmpty())
        return ReminderChange::refused(u"it has no title"_s);
    return m_store.add(trimmed, due ? std::optional(componentsOf(*due)) : std::nullopt);
}

// Asked before each change by identifier, so an item of another kind is never completed, removed
// or given a date through this service.
bool RemindersService::isReminder(const QString& identifier) {
    return m_store.kindOf(identifier) == ReminderStore::ItemKind::Reminder;
}

ReminderChange RemindersService::complete(const QString& identifier) {
    return isReminder(identifier) ? m_store.complete(identifier) : ReminderChange::notSaved();
}

bool RemindersService::remove(const QString& identifier) {
    return isReminder(identifier) && m_store.remove(identifier);
}

bool RemindersService::setDueDate(const QString& identifier, std::optional<QDateTime> due) {
    return isReminder(identifier) &&
           m_store.setDue(identifier, due ? std::optional(componentsOf(*due)) : std::nullopt);
}

QList<ReminderSnapshot> RemindersService::sortedSnapshots(QList<StoreReminder> reminders) {
    // Stable, so reminders with equal due dates and titles stay in the store's order and rows do
    // not swap between listings.
    std::ranges::stable_sort(reminders, [](const StoreReminder& a, const StoreReminder& b) {
        // Undated after every dated one.
        if (a.due.has_value() != b.due.has_value())
            return a.due.has_value();
        // Past the check above both are dated or both are not, so testing `a.due` is enough to
        // read `b.due`.
        if (a.due && *a.due != *b.due)
            return *a.due < *b.due;
        // A missing title sorts as empty text, before other titles with the same due date;
        // "(Untitled)" is filled in only afterwards and does not affect the order.
        return precedesByCodePoint(a.title.value_or(QString()), b.title.value_or(QString()));
    });
    QList<ReminderSnapshot> snapshots;
    snapshots.reserve(reminders.size());
    // The list is this function's own by-value parameter, so its strings can be moved out.
    for (StoreReminder& reminder : reminders) {
        snapshots.append({std::move(reminder.identifier),
                          reminder.title ? std::move(*reminder.title) : u"(Untitled)"_s,
                          std::move(reminder.due), std::move(reminder.listTitle)});
    }
    return snapshots;
}

QCoro::Task<QList<ReminderSnapshot>> RemindersService::incompleteReminders() {
    if (!hasAccess())
        co_return {};
    // Shared by the store's answer and the time limit: whichever comes last
    // finds it delivered and does nothing.
    auto race = std::shared_ptr<ListingRace>(new ListingRace,
                                             [](ListingRace* object) { object->deleteLater(); });
    // `race` is released with `deleteLater` because its last reference may be dropped on the
    // store's thread, while the object belongs to the main one.
    const QPointer<ListingRace> target(race.get());
    // The closure holds the race until the timer fires, even if the store answered long before;
    // the empty list is then ignored.
    m_clock.callAfter(listingLimit, [race] { race->deliver({}); });
    // Captures the shared cache and not `this`, so a late answer touches no member of the service.
    m_store.fetchIncomplete([race, last = m_lastSorted](QList<StoreReminder> reminders) {
        // On the store's thread: sort and convert there, deliver on the main
        // one. An equal list (the same one shared, most often: compared at
        // once) has the same snapshots.
        QList<ReminderSnapshot> snapshots;
        {
            const QMutexLocker lock(&last->mutex);
            if (reminders == last->fetched)
                snapshots = last->sorted;
        }
        // Sorting keeps the number of reminders, so empty snapshots for a non-empty list mean that
        // the cache did not match. An empty answer needs no sorting.
        if (snapshots.isEmpty() && !reminders.isEmpty()) {
            // Kept aside because the sort consumes its argument, and the cache needs the list in
            // the store's order to compare the next answer with.
            QList<StoreReminder> fetched = reminders;
            snapshots = sortedSnapshots(std::move(reminders));
            // The lock is not held during the sort. Two overlapping answers may both sort, and the
            // later one replaces the pair as a whole.
            const QMutexLocker lock(&last->mutex);
            last->fetched = std::move(fetched);
            last->sorted = snapshots;
        }
        QMetaObject::invokeMethod(
            race.get(), [race, snapshots = std::move(snapshots)] { race->deliver(snapshots); },
            Qt::QueuedConnection);
    });
    // The store's answer is queued, so even one given during `fetchIncomplete` is delivered only
    // after this wait has begun.
    co_return co_await qCoro(target.data(), &ListingRace::delivered);
}

} // namespace Orv

#include "RemindersService.moc"
