// SPDX-License-Identifier: GPL-3.0-or-later
#include "Utilities/System/SystemCommandsFeature.h"

#include "Core/Commands/CommandRegistry.h"
#include "Core/Search/ContributionRegistry.h"
#include "Platform/SystemControl.h"
#include "Utilities/System/SystemCommand.h"
#include "Utilities/System/SystemProvider.h"

#include <memory>
#include <utility>

namespace Orv {

using namespace Qt::StringLiterals;

namespace {

// Installs the system rows and commands, then fills in the desktop's lock keys later. Installation
// registers the provider and the commands and keeps weak pointers to the provider and the lock
// command. The first activation starts a background read, whose answer rewrites the subtitle of
// both. This one id picks out the lock row and the lock command, so it must equal the id in both
// tables.
const CommandID lockScreenID{"orv.system.lockScreen"};

// The desktop's lock keys, read in the background (a settings tool runs),
// named on the lock row and command.
QCoro::Task<> nameTheLockKeys(SystemControl& control, std::weak_ptr<SystemProvider> provider,
                              std::weak_ptr<Command> command) {
    // Held in a local, so the task stays alive in this coroutine while it waits.
    QCoro::Task<std::optional<QString>> reading = control.lockScreenShortcut();
    const std::optional<QString> keys = co_await reading;
    // Without keys both subtitles keep the plain text they were installed with.
    if (!keys)
        co_return;
    const QString subtitle = SystemProvider::lockScreenSubtitle(keys);
    // Locked only after the wait, since the provider may be gone by then; the row and the command
    // are updated independently, so losing one does not stop the other.
    if (const std::shared_ptr<SystemProvider> rows = provider.lock())
        rows->setSubtitle(lockScreenID, subtitle);
    // `setSubtitle` belongs to `SystemCommand`, not to `Command`; the cast gives null for an
    // expired pointer or another type, and the step is skipped.
    if (const auto lock = std::dynamic_pointer_cast<SystemCommand>(command.lock()))
        lock->setSubtitle(subtitle);
}

} // namespace

SystemCommandsFeature::SystemCommandsFeature(SystemControl& control,
                                             std::weak_ptr<SystemProvider> provider,
                                             std::weak_ptr<Command> lockCommand)
    : m_control(control)
    , m_provider(std::move(provider))
    , m_lockCommand(std::move(lockCommand)) {}

std::unique_ptr<SystemCommandsFeature>
SystemCommandsFeature::install(ContributionRegistry& contributions, CommandRegistry& commands,
                               SystemControl& control) {
    // Kept in a variable because the feature needs the same provider again below, to rename its
    // lock row.
    const auto provider = std::make_shared<SystemProvider>();
    contributions.registerProvider(
        provider,
        ProviderPlacement{/*tier=*/3,
                          ProviderSwitch{u"System Commands"_s, u"Sleep, lock, dark mode\u2026"_s,
                                         u"switch.2"_s, /*position=*/100},
                          ProviderAnswers::FromMemory});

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
        {"orv.system.lockScreen", u"Lock Screen"_s,
         SystemProvider::lockScreenSubtitle(std::nullopt), &SystemControl::lockScreen},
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
    // Every command gets its own copy of the entry's texts, so the later change to the lock
    // subtitle touches one command only.
    for (const Entry& entry : entries) {
        commands.registerCommand(std::make_shared<SystemCommand>(
            entry.id, entry.title, entry.subtitle, control, entry.operation));
    }
    // The lock command is looked up by id, so this has to come after the loop that registers it.
    // The constructor is private, which rules out `std::make_unique`.
    return std::unique_ptr<SystemCommandsFeature>(
        new SystemCommandsFeature(control, provider, commands.command(lockScreenID)));
}

// Called on every activation, but only the first one reads the keys; a read that finds none is not
// repeated.
void SystemCommandsFeature::applicationBecameActive() {
    if (m_lockKeysAsked)
        return;
    // Set before the read starts, so an activation that arrives while it is still running does not
    // start a second one.
    m_lockKeysAsked = true;
    // Dropping the task does not cancel it. The weak pointers are copied into the coroutine, while
    // `control` is only referenced and must still exist when the read resumes.
    [[maybe_unused]] const QCoro::Task<> naming =
        nameTheLockKeys(m_control, m_provider, m_lockCommand);
}

} // namespace Orv
