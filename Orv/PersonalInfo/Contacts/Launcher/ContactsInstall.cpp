// SPDX-License-Identifier: GPL-3.0-or-later
#include "PersonalInfo/Contacts/Launcher/ContactsInstall.h"

#include "Core/Commands/CommandRegistry.h"
#include "Core/Search/ContributionRegistry.h"
#include "PersonalInfo/Contacts/Launcher/ContactsProvider.h"
#include "PersonalInfo/Contacts/Launcher/OpenContactLinkCommand.h"
#include "PersonalInfo/Launcher/CopyTextCommand.h"
#include "PersonalInfo/Launcher/OpenHandlerApplicationCommand.h"
#include "PersonalInfo/Launcher/PersonalInfoRegistration.h"
#include "PersonalInfo/Launcher/RequestAccessCommand.h"
#include "PersonalInfo/PersonalInfoLogging.h"

#include <QPointer>

using namespace Qt::StringLiterals;

namespace Orv {

// Builds the contacts provider, registers it together with the commands its rows invoke, and hands
// it back. Rows and commands meet only through string ids: those given here for copying, opening
// the address book and requesting access must equal the ones in ContactResult and in the
// provider's access row. The services come by value, yet apart from the permission function they
// are references, so the objects behind them are shared, not copied.
std::shared_ptr<ContactsProvider> installContacts(ContributionRegistry& contributions,
                                                  CommandRegistry& commands,
                                                  ContactsServices services) {
    auto provider = std::make_shared<ContactsProvider>(services.store);
    registerPersonalInfoProvider(
        contributions, provider,
        {u"Contacts"_s, u"Search people"_s, u"person.crop.circle"_s, /*position=*/40},
        {u"contacts"_s, u"contacts + Tab"_s}, /*hintPosition=*/20);

    using Link = OpenContactLinkCommand;
    // One class covers the three kinds of link; each kind gets its own command object with the
    // same launcher and event time.
    for (Link::Kind kind : {Link::Kind::Email, Link::Kind::Call, Link::Kind::Message})
        commands.registerCommand(
            std::make_shared<Link>(kind, services.launcher, services.eventTime));
    using Copy = CopyTextCommand;
    // The copy commands differ in id and title only. The text comes with the invocation:
    // ContactResult passes the display name here, and the address or the number to the two below.
    commands.registerCommand(std::make_shared<Copy>("orv.contacts.copyName", u"Copy Contact Name"_s,
                                                    Copy::Argument::Text, Copy::Listing::Listed,
                                                    services.clipboard));
    commands.registerCommand(std::make_shared<Copy>("orv.contacts.copyEmail",
                                                    u"Copy Contact Email"_s, Copy::Argument::Text,
                                                    Copy::Listing::Listed, services.clipboard));
    commands.registerCommand(std::make_shared<Copy>("orv.contacts.copyPhone",
                                                    u"Copy Contact Number"_s, Copy::Argument::Text,
                                                    Copy::Listing::Listed, services.clipboard));
    // The desktop's address book opens vCards; the title stays as users
    // know it from elsewhere.
    commands.registerCommand(std::make_shared<OpenHandlerApplicationCommand>(
        "orv.contacts.openApp",
        OpenHandlerApplicationCommand::Texts{
            u"Open Contacts"_s, std::nullopt, {u"text/vcard"_s}, u"contacts"_s},
        lcContactsLauncher(), services.defaultApplications, services.launcher, services.eventTime));
    // The permission function is moved out, so this must stay the last use of it. The callback
    // holds only a weak pointer: the command does not keep the provider alive, and once the
    // provider is gone the callback does nothing.
    commands.registerCommand(std::make_shared<RequestAccessCommand>(
        "orv.contacts.requestAccess", u"Grant Contacts Access"_s,
        std::move(services.requestPermission), [weak = QPointer(provider.get())] {
            // ContactsProvider reads the access status anew in each search, so searching again
            // lets contacts take the place of the access row after a grant.
            if (weak)
                weak->scheduleSearch();
        }));
    return provider;
}

} // namespace Orv
