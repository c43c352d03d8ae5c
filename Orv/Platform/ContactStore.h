// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/ContactRecord.h"
#include "Platform/PermissionStatus.h"

#include <QList>
#include <QString>

namespace Orv {

/// The user's contacts, read only.
class ContactStore {
public:
    virtual ~ContactStore() = default;

    /// Whether Orv may read the contacts now. Asked afresh on every call.
    /// Main thread.
    virtual PermissionStatus accessStatus() const = 0;

    /// The contacts whose names `name` matches (`ContactNameMatcher`), in the
    /// store's order: the first `limit` of them, or more. Every contact the
    /// rule matches has a name word, so a reader that wants `limit` named
    /// contacts finds them among these. Reads files: call it off the main
    /// thread. Any thread, several at once.
    virtual QList<ContactRecord> contactsMatchingName(const QString& name, qsizetype limit) = 0;
};

} // namespace Orv
