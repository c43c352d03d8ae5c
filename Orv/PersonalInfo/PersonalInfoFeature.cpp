// SPDX-License-Identifier: GPL-3.0-or-later
#include "PersonalInfo/PersonalInfoFeature.h"

#include "Core/Commands/CommandRegistry.h"
#include "PersonalInfo/Calendar/Launcher/CalendarInstall.h"
#include "PersonalInfo/Calendar/Launcher/CalendarProvider.h"
#include "PersonalInfo/Contacts/Launcher/ContactsInstall.h"
#include "PersonalInfo/Launcher/OpenHandlerApplicationCommand.h"
#include "PersonalInfo/Reminders/Launcher/RemindersInstall.h"
#include "Platform/ReminderStore.h"

namespace Orv {

// Installs calendar, reminders and contacts into shared registries, then passes activations on to
// the calendar and, once, to the task application's command. `install` keeps what must last: the
// calendar provider and the reminder store. The destructor is defined here because the header only
// forward-declares `ReminderStore`, which `unique_ptr` needs complete to delete.
PersonalInfoFeature::~PersonalInfoFeature() = default;

std::unique_ptr<PersonalInfoFeature>
PersonalInfoFeature::install(ContributionRegistry& contributions, CommandRegistry& commands,
                             Services services) {
    // Captures its own copy of the request, so the callables stay valid after `services`, a
    // by-value parameter, is gone.
    const auto askFor = [request = services.requestAccess](Permission permission) {
        return [request, permission] { return request(permission); };
    };
    std::unique_ptr<PersonalInfoFeature> feature(new PersonalInfoFeature);
    feature->m_calendar =
        installCalendar(contributions, commands,
                        CalendarServices{services.calendars, services.clock, services.clipboard,
                                         services.launcher, services.defaultApplications,
                                         services.eventTime, askFor(Permission::Calendars)});
    // Must precede `installReminders`, which receives a reference to this store.
    feature->m_reminders = services.makeReminderStore(askFor(Permission::Reminders));
    installReminders(contributions, commands,
                     RemindersServices{*feature->m_reminders, services.clock, services.clipboard,
                                       services.launcher, services.defaultApplications,
                                       services.eventTime});
    // Works only after `installReminders` has registered the command. An absent command or one of
    // another type casts to null, and activation then skips it.
    feature->m_tasksApplication = std::dynamic_pointer_cast<OpenHandlerApplicationCommand>(
        commands.command(remindersOpenApplication));
    installContacts(contributions, commands,
                    ContactsServices{services.contacts, services.clipboard, services.launcher,
                                     services.defaultApplications, services.eventTime,
                                     askFor(Permission::Contacts)});
    return feature;
}

void PersonalInfoFeature::applicationBecameActive() {
    m_calendar->applicationBecameActive();
    if (const std::shared_ptr<OpenHandlerApplicationCommand> tasks = m_tasksApplication.lock())
        tasks->lookForHandler();
    // Dropped even when the lock failed, so later activations refresh the calendar alone.
    m_tasksApplication.reset();
}

} // namespace Orv
