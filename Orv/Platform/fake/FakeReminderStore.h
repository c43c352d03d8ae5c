// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/ReminderStore.h"

#include <QHash>
#include <QStringList>

namespace Orv {

/// A `ReminderStore` for tests: reminders in a list, other items by
/// identifier, a default list or none, and a fetch that answers at once (on
/// a worker thread), only on `release()`, or never. Main thread.
class FakeReminderStore final : public ReminderStore {
public:
    /// How `fetchIncomplete` answers.
    enum class Answer { AtOnce, OnRelease, Never };

    /// A saved reminder, with its due date as stored.
    struct Saved {
        QString identifier;
        std::optional<QString> title;
        std::optional<ReminderDueComponents> due;
        QString listTitle;
        bool completed = false;
    };

    PermissionStatus accessStatus() const override { return m_status; }
    QCoro::Task<bool> requestAccess() override;
    std::optional<QString> addBlocker() const override;
    ReminderChange add(const QString& title, std::optional<ReminderDueComponents> due) override;
    ItemKind kindOf(const QString& identifier) override;
    ReminderChange complete(const QString& identifier) override;
    bool remove(const QString& identifier) override;
    bool setDue(const QString& identifier, std::optional<ReminderDueComponents> due) override;
    void fetchIncomplete(std::function<void(QList<StoreReminder>)> completion) override;

    void setAccessStatus(PermissionStatus status) { m_status = status; }
    /// The default list's title; none: no list, `add` is refused.
    void setDefaultList(std::optional<QString> title) { m_defaultList = std::move(title); }
    void setAnswer(Answer answer) { m_answer = answer; }
    /// Identifiers that name something other than a reminder (an event).
    void setOtherItems(QStringList identifiers) { m_otherItems = std::move(identifiers); }
    /// The reminders, in store order.
    QList<Saved>& reminders() { return m_reminders; }
    /// How many fetches were asked for.
    int fetchCount() const { return m_fetches; }
    /// Answers the fetches held back, on the calling thread.
    void release();

private:
    QList<StoreReminder> incomplete() const;

    PermissionStatus m_status = PermissionStatus::Granted;
    std::optional<QString> m_defaultList = QStringLiteral("Reminders");
    Answer m_answer = Answer::AtOnce;
    QStringList m_otherItems;
    QList<Saved> m_reminders;
    QList<std::function<void(QList<StoreReminder>)>> m_held;
    int m_fetches = 0;
    int m_nextId = 1;
};

} // namespace Orv
