// SPDX-License-Identifier: GPL-3.0-or-later
#include "Utilities/System/SystemCommands.h"

#include "Core/Commands/CommandRegistry.h"
#include "Core/Search/ContributionRegistry.h"
#include "Platform/SystemControl.h"
#include "Utilities/System/SystemCommand.h"
#include "Utilities/System/SystemProvider.h"

#include <memory>

namespace Orv {

using namespace Qt::StringLiterals;

// Registers the provider that finds the system rows, then one command for each of the ten
// operations. A row and its command are tied only by the command id, so the ids here have to equal
// those in `SystemProvider::standardActions`. All the commands share `control` by reference and
// differ in the member function they call on it.
void registerSystemCommands(ContributionRegistry& contributions, CommandRegistry& commands,
                            SystemControl& control) {
    // The provider needs no `control`: it only searches its table of rows, and the work is done by
    // the commands.
    contributions.registerProvider(
        std::make_shared<SystemProvider>(),
        ProviderPlacement{/*tier=*/3,
                          ProviderSwitch{u"System Commands"_s, u"Sleep, lock, dark mode\u2026"_s,
                                         u"switch.2"_s, /*position=*/100}});

    // One command's data; `operation` is a pointer to a member of `SystemControl`, so a new
    // operation with the same signature needs a table line and no new class.
    struct Entry {
        CommandID id;
        QString title;
        QString subtitle;
        SystemCommand::Operation operation;
    };
    // The log-out subtitle differs from its row's.
    const Entry entries[] = {
        {"orv.system.sleep", u"Sleep"_s, u"Put the computer to sleep right now"_s,
         &SystemControl::suspend},
        {"orv.system.restart", u"Restart"_s,
         u"Restart the computer (asks each app to quit first)"_s, &SystemControl::restart},
        {"orv.system.shutdown", u"Shut Down"_s,
         u"Shut the computer down (asks each app to quit first)"_s, &SystemControl::shutDown},
        {"orv.system.lockScreen", u"Lock Screen"_s, u"Lock immediately"_s,
         &SystemControl::lockScreen},
        {"orv.system.logOut", u"Log Out"_s, u"End the current session (confirms first)"_s,
         &SystemControl::logOut},
        {"orv.system.emptyTrash", u"Empty Trash"_s, u"Permanently delete every item in the Trash"_s,
         &SystemControl::emptyTrash},
        {"orv.system.toggleDarkMode", u"Toggle Dark Mode"_s,
         u"Flip the system appearance between Light and Dark"_s, &SystemControl::toggleDarkMode},
        {"orv.system.toggleHiddenFiles", u"Toggle Hidden Files"_s,
         u"Show / hide dot-files in the file choosers"_s, &SystemControl::toggleHiddenFiles},
        {"orv.system.ejectAll", u"Eject All Disks"_s,
         u"Unmount every removable / external volume"_s, &SystemControl::ejectAllDisks},
        {"orv.system.quitAllApps", u"Quit All Apps"_s,
         u"Politely terminate every other running app"_s, &SystemControl::quitAllApplications},
    };
    // Registers in table order. Each command copies its texts and id, so it does not depend on
    // this local table, but it keeps a reference to `control`. The "orv.system.sleep" entry, for
    // example, becomes a command that calls `control.suspend()` when performed.
    for (const Entry& entry : entries) {
        commands.registerCommand(std::make_shared<SystemCommand>(
            entry.id, entry.title, entry.subtitle, control, entry.operation));
    }
}

} // namespace Orv
