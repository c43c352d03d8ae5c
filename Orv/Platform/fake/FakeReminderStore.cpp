// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/fake/FakeReminderStore.h"

#include <QtConcurrent/QtConcurrentRun>

namespace Orv {

namespace {

// Holds reminders in a list and edits them in place, finding each by its identifier. New ones need
// a default list and get a running number in their identifier. A fetch gathers the reminders not
// yet completed, turning their local due dates into UTC instants, and hands them over by the
// chosen answer mode: from a worker thread, when `release` is called, or not at all.
QDateTime instantOf(const ReminderDueComponents& due) {
    return QDateTime(QDate(due.year, due.month, due.day), QTime(due.hour, due.minute),
                     Qt::LocalTime)
        .toUTC();
}

} // namespace

QCoro::Task<bool> FakeReminderStore::requestAccess() {
    // Asks nobody and leaves the status alone: the answer is whether it is already Granted.
    co_return m_status == PermissionStatus::Granted;
}

std::optional<QString> FakeReminderStore::addBlocker() const {
    if (!m_defaultList)
        return QStringLiteral("no default list");
    return std::nullopt;
}

ReminderChange FakeReminderStore::add(const QString& title,
                                      std::optional<ReminderDueComponents> due) {
    // This check comes first because `m_defaultList` is dereferenced below; a refused add uses up
    // no number.
    if (const std::optional<QString> blocker = addBlocker())
        return ReminderChange::refused(*blocker);
    m_reminders.append({QStringLiteral("fake-%1").arg(m_nextId++), title, due, *m_defaultList});
    return ReminderChange::saved();
}

ReminderStore::ItemKind FakeReminderStore::kindOf(const QString& identifier) {
    // Other items are checked first, so an identifier found in both lists counts as OtherItem.
    if (m_otherItems.contains(identifier))
        return ItemKind::OtherItem;
    for (const Saved& saved : std::as_const(m_reminders)) {
        if (saved.identifier == identifier)
            return ItemKind::Reminder;
    }
    return ItemKind::Nothing;
}

ReminderChange FakeReminderStore::complete(const QString& identifier) {
    for (Saved& saved : m_reminders) {
        if (saved.identifier == identifier) {
            // The reminder stays in the list, so completing it again also reports saved; only an
            // unknown identifier gives notSaved.
            saved.completed = true;
            return ReminderChange::saved();
        }
    }
    return ReminderChange::notSaved();
}

bool FakeReminderStore::remove(const QString& identifier) {
    return m_reminders.removeIf(
               [&](const Saved& saved) { return saved.identifier == identifier; }) > 0;
}

bool FakeReminderStore::setDue(const QString& identifier,
                               std::optional<ReminderDueComponents> due) {
    for (Saved& saved : m_reminders) {
        if (saved.identifier == identifier) {
            // An empty `due` clears the date, and the reminder is then fetched without an instant.
            saved.due = due;
            return true;
        }
    }
    return false;
}

QList<StoreReminder> FakeReminderStore::incomplete() const {
    QList<StoreReminder> found;
    for (const Saved& saved : m_reminders) {
        if (!saved.completed) {
            found.append({saved.identifier, saved.title,
                          saved.due ? std::optional(instantOf(*saved.due)) : std::nullopt,
                          saved.listTitle});
        }
    }
    return found;
}

void FakeReminderStore::fetchIncomplete(std::function<void(QList<StoreReminder>)> completion) {
    // Counted before the mode is looked at, so fetches that never answer count too.
    ++m_fetches;
    switch (m_answer) {
    // The list is gathered on the calling thread and the worker gets its own copy, so later edits
    // to the reminders do not reach it.
    case Answer::AtOnce:
        // As a real store would: on a thread of its own.
        (void)QtConcurrent::run([completion, found = incomplete()] { completion(found); });
        return;
    case Answer::OnRelease:
        m_held.append(std::move(completion));
        return;
    case Answer::Never:
        return;
    }
}

void FakeReminderStore::release() {
    // Taking the list out first lets a completion fetch again: a newly held fetch goes into the
    // emptied `m_held` and waits for the next release. `incomplete` runs once per completion, so
    // each sees the reminders as they are then, not as they were when the fetch was made.
    const QList<std::function<void(QList<StoreReminder>)>> held = std::exchange(m_held, {});
    for (const auto& completion : held)
        completion(incomplete());
}

} // namespace Orv
