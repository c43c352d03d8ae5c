// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/PermissionStatus.h"

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>

namespace Orv {

class ApplicationLauncher;
class Clipboard;
class CommandRegistry;
class ContactStore;
class ContactsProvider;
class ContributionRegistry;
class DefaultApplications;
class UserEventTime;

/// What the contacts in the launcher work with; every reference must outlive
/// the provider and commands `installContacts` makes.
struct ContactsServices {
    ContactStore& store;
    /// Where the copy commands write.
    Clipboard& clipboard;
    /// Opens the mailto, tel and sms links and the address book.
    ApplicationLauncher& launcher;
    /// Finds the address book (the handler of `text/vcard`).
    const DefaultApplications& defaultApplications;
    /// The time of the user's last key press, so what opens may take the focus.
    const UserEventTime& eventTime;
    /// Asks the user for contacts access and answers the outcome; opens the
    /// settings itself when access stays denied.
    std::function<QCoro::Task<PermissionStatus>()> requestPermission;
};

/// Registers the contacts provider (tier 4, the Extensions switch
/// "Contacts", the hint "contacts + Tab", the panel's search model once it
/// exists) and its nine commands; answers the provider. Main thread.
std::shared_ptr<ContactsProvider> installContacts(ContributionRegistry& contributions,
                                                  CommandRegistry& commands,
                                                  ContactsServices services);

} // namespace Orv
