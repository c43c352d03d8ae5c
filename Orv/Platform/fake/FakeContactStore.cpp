// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/fake/FakeContactStore.h"

namespace Orv {

// The mutex guards the recorded names and the contact list, so searches and test setup may run on
// different threads; callers get copies, which later changes do not touch.
QList<ContactRecord> FakeContactStore::contactsMatchingName(const QString& name,
                                                            qsizetype /*limit*/) {
    const QMutexLocker lock(&m_mutex);
    m_queries.append(name);
    return m_contacts;
}

void FakeContactStore::setContacts(QList<ContactRecord> contacts) {
    const QMutexLocker lock(&m_mutex);
    m_contacts = std::move(contacts);
}

QStringList FakeContactStore::queries() const {
    const QMutexLocker lock(&m_mutex);
    return m_queries;
}

} // namespace Orv
