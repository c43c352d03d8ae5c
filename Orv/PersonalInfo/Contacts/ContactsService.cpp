// SPDX-License-Identifier: GPL-3.0-or-later
#include "PersonalInfo/Contacts/ContactsService.h"

#include "Platform/ContactStore.h"

#include <QCoro/QCoroFuture>
#include <QStringList>
#include <QtConcurrent/QtConcurrentRun>

namespace Orv {

// Looks up contacts by name and reshapes the store's records for display. The search checks access
// and blank text before any work is started, then queries the store and runs matchFor on the
// thread pool, and its coroutine resumes with the finished list.
ContactsService::ContactsService(ContactStore& store)
    : m_store(store) {}

QCoro::Task<QList<ContactMatch>> ContactsService::search(QString query, int limit) {
    const QString trimmed = query.trimmed();
    if (m_store.accessStatus() != PermissionStatus::Granted || trimmed.isEmpty())
        co_return {};
    // Captures the store's address and copies of the text and limit, not the service, so the job
    // can finish after the service is gone.
    QFuture<QList<ContactMatch>> finding = QtConcurrent::run([store = &m_store, trimmed, limit] {
        QList<ContactMatch> matches;
        for (const ContactRecord& contact : store->contactsMatchingName(trimmed, limit)) {
            if (matches.size() >= limit)
                break;
            ContactMatch match = matchFor(contact);
            if (!match.displayName.isEmpty())
                matches.append(std::move(match));
        }
        return matches;
    });
    co_return co_await finding;
}

ContactMatch ContactsService::matchFor(const ContactRecord& contact) {
    QStringList names;
    for (const QString* name : {&contact.givenName, &contact.middleName, &contact.familyName}) {
        if (!name->isEmpty())
            names << *name;
    }
    QString displayName = names.join(u' ');
    // With no name parts, the nickname "Bo" wins over the organisation "Acme". If this stays empty
    // too, search drops the contact.
    if (displayName.isEmpty())
        displayName = contact.nickname.isEmpty() ? contact.organizationName : contact.nickname;
    return ContactMatch{
        contact.identifier,
        displayName,
        contact.organizationName.isEmpty() ? std::nullopt : std::optional(contact.organizationName),
        contact.email,
        contact.phoneNumber,
    };
}

} // namespace Orv
