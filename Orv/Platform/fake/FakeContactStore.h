// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/ContactStore.h"

#include <QMutex>

#include <atomic>

namespace Orv {

/// An in-memory contact store for tests: every search answers the whole list
/// as set, whatever its limit, as though the store had matched those
/// contacts, and is recorded. It starts granted. Any thread.
class FakeContactStore final : public ContactStore {
public:
    PermissionStatus accessStatus() const override { return m_status; }
    QList<ContactRecord> contactsMatchingName(const QString& name, qsizetype limit) override;

    void setAccessStatus(PermissionStatus status) { m_status = status; }
    void setContacts(QList<ContactRecord> contacts);

    /// The names searched for so far, oldest first.
    QStringList queries() const;

private:
    std::atomic<PermissionStatus> m_status = PermissionStatus::Granted;
    mutable QMutex m_mutex;
    QStringList m_queries;
    QList<ContactRecord> m_contacts;
};

} // namespace Orv
