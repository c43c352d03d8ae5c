// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "PersonalInfo/Contacts/ContactMatch.h"

#include <QCoro/QCoroTask>
#include <QList>

namespace Orv {

class ContactStore;
struct ContactRecord;

/// Finds the user's contacts by name. The store is read and the matches are
/// built on the thread pool; the main thread only waits. Main thread only.
class ContactsService {
public:
    /// `store` outlives the service and every search it started.
    explicit ContactsService(ContactStore& store);

    /// At most `limit` contacts whose names `query` (trimmed) matches, in the
    /// store's order, those without any name to show left out before the
    /// limit applies. Without granted access, or for a blank query, an empty
    /// list at once and the store is not asked.
    QCoro::Task<QList<ContactMatch>> search(QString query, int limit);

    /// `contact` as a match: the display name is the given, middle and
    /// family names joined by single spaces, else the nickname, else the
    /// organisation (empty when there is none of them).
    static ContactMatch matchFor(const ContactRecord& contact);

private:
    ContactStore& m_store;
};

} // namespace Orv
