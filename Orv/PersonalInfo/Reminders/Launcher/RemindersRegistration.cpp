// SPDX-License-Identifier: GPL-3.0-or-later
#include "PersonalInfo/Reminders/Launcher/RemindersRegistration.h"

#include "Core/Commands/CommandRegistry.h"
#include "Core/Search/ContributionRegistry.h"
#include "PersonalInfo/Launcher/CopyTextCommand.h"
#include "PersonalInfo/Launcher/NoopCommand.h"
#include "PersonalInfo/Launcher/RequestAccessCommand.h"
#include "PersonalInfo/PersonalInfoLogging.h"
#include "PersonalInfo/Reminders/Launcher/ChangeReminderCommand.h"
#include "PersonalInfo/Reminders/Launcher/OpenRemindersAppCommand.h"
#include "PersonalInfo/Reminders/Launcher/ReminderInvocations.h"
#include "PersonalInfo/Reminders/Launcher/RemindersProvider.h"
#include "PersonalInfo/Reminders/RemindersService.h"

using namespace Qt::StringLiterals;

namespace Orv {

namespace {

using Argument = std::optional<AnyCommandArgument>;

// Asks through the service; the store's request shows the question.
QCoro::Task<PermissionStatus> requestAccess(std::shared_ptr<RemindersService> service) {
    // The await binds tighter than the conditional, so the awaited bool picks the status. The
    // service is taken by value, so the coroutine frame keeps it alive while the question is open.
    co_return co_await service->requestAccess() ? PermissionStatus::Granted
                                                : PermissionStatus::Denied;
}

} // namespace

// Builds one service and shares it: the provider lists through it, and the closures of the
// changing commands each hold a reference to it. The store, clock and clipboard in `services` are
// only borrowed, so they have to outlive what is registered here.
std::shared_ptr<RemindersProvider> registerReminders(ContributionRegistry& contributions,
                                                     CommandRegistry& commands,
                                                     RemindersServices services) {
    auto service = std::make_shared<RemindersService>(services.store, services.clock);
    auto provider = std::make_shared<RemindersProvider>(service, services.clock);
    contributions.registerProvider(provider);
    // The commands get a weak pointer, so they do not keep the provider alive; it reads as null
    // once the provider is gone.
    const QPointer<RemindersProvider> weak(provider.get());

    // Captures by reference, which holds because it is called only before this function returns.
    // What the command keeps, `apply` and `weak`, is moved or copied into it.
    const auto change = [&](const char* id, QString title, ChangeReminderCommand::Change apply,
                            std::optional<QString> subtitle = std::nullopt) {
        commands.registerCommand(std::make_shared<ChangeReminderCommand>(
            CommandID(QString::fromLatin1(id)), std::move(title), std::move(subtitle),
            std::move(apply), weak));
    };
    change(
        "orv.reminders.add", u"Add Reminder"_s,
        [service](const Argument& argument) {
            // Null when the argument is missing or holds another type; the command then fails
            // without reaching the service.
            const auto* add = commandArgument<AddReminderInvocation>(argument);
            if (!add)
                return false;
            // Only success or failure goes on from here; the reason a refused change carries is
            // not passed along.
            if (service->add(add->title, add->dueDate))
                return true;
            // The row hides the panel at the root as if it had worked.
            qCWarning(lcRemindersLauncher) << "orv: reminder add failed";
            return false;
        },
        u"Create a reminder with optional due date"_s);
    change("orv.reminders.complete", u"Mark Reminder Complete"_s,
           [service](const Argument& argument) {
               const auto* identifier = commandArgument<QString>(argument);
               // The null test comes first, so a missing identifier is never dereferenced. An
               // identifier that names no reminder also ends as false, through the service's own
               // check.
               return identifier && service->complete(*identifier);
           });
    change("orv.reminders.delete", u"Delete Reminder"_s, [service](const Argument& argument) {
        const auto* identifier = commandArgument<QString>(argument);
        return identifier && service->remove(*identifier);
    });
    // Does not go through `change`: copying a title touches neither the store nor the provider,
    // only the clipboard.
    commands.registerCommand(std::make_shared<CopyTextCommand>(
        "orv.reminders.copyTitle", u"Copy Reminder Title"_s, CopyTextCommand::Argument::Text,
        CopyTextCommand::Listing::Unlisted, services.clipboard));
    change("orv.reminders.setDueDate", u"Set Reminder Due Date"_s,
           [service](const Argument& argument) {
               const auto* due = commandArgument<ReminderDueDateInvocation>(argument);
               // Identifier and date travel in one invocation, since a command receives a single
               // argument.
               return due && service->setDueDate(due->identifier, due->dueDate);
           });
    commands.registerCommand(std::make_shared<OpenRemindersAppCommand>());
    commands.registerCommand(std::make_shared<RequestAccessCommand>(
        "orv.reminders.requestAccess", u"Grant Reminders Access"_s,
        [service] { return requestAccess(service); },
        [weak] {
            // The provider may have been destroyed while the user was answering, so the pointer is
            // tested before a new search is scheduled, which reads the access again.
            if (weak)
                weak->scheduleSearch();
        }));
    commands.registerCommand(std::make_shared<NoopCommand>("orv.reminders.noop"));
    return provider;
}

} // namespace Orv
