// SPDX-License-Identifier: GPL-3.0-or-later
#include "PersonalInfo/Reminders/Launcher/RemindersInstall.h"

#include "Core/Commands/CommandRegistry.h"
#include "Core/Search/ContributionRegistry.h"
#include "PersonalInfo/Launcher/CopyTextCommand.h"
#include "PersonalInfo/Launcher/OpenHandlerApplicationCommand.h"
#include "PersonalInfo/Launcher/PersonalInfoRegistration.h"
#include "PersonalInfo/Launcher/RequestAccessCommand.h"
#include "PersonalInfo/PersonalInfoLogging.h"
#include "PersonalInfo/Reminders/Launcher/ChangeReminderCommand.h"
#include "PersonalInfo/Reminders/Launcher/ReminderInvocations.h"
#include "PersonalInfo/Reminders/Launcher/RemindersProvider.h"
#include "PersonalInfo/Reminders/RemindersService.h"

using namespace Qt::StringLiterals;

namespace Orv {

namespace {

using Argument = std::optional<AnyCommandArgument>;

// Wires the reminders into the launcher around one `RemindersService`, shared by the provider and
// by the change and access commands, whose lambdas hold it by `shared_ptr`. The commands that
// refresh the list get the provider only as a `QPointer`, so they neither keep it alive nor reach
// it once it is gone. A change lambda reads its argument, calls the service and answers a
// `ReminderChange`, from which `ChangeReminderCommand` decides on a new search or a failure text.
ReminderChange savedIf(bool saved) {
    return saved ? ReminderChange::saved() : ReminderChange::notSaved();
}

// Asks through the service; the store's request shows the question.
QCoro::Task<PermissionStatus> requestAccess(std::shared_ptr<RemindersService> service) {
    // `co_await` binds tighter than `?:`, so the awaited answer picks the status. The service came
    // by value, so the coroutine's frame keeps it alive while the user decides.
    co_return co_await service->requestAccess() ? PermissionStatus::Granted
                                                : PermissionStatus::Denied;
}

} // namespace

std::shared_ptr<RemindersProvider> installReminders(ContributionRegistry& contributions,
                                                    CommandRegistry& commands,
                                                    RemindersServices services) {
    auto service = std::make_shared<RemindersService>(services.store, services.clock);
    auto provider = std::make_shared<RemindersProvider>(service, services.clock, services.dates);
    registerPersonalInfoProvider(
        contributions, provider,
        {u"Reminders"_s, u"Add and complete reminders"_s, u"checklist"_s, /*position=*/50},
        {u"reminders"_s, u"reminders + Tab"_s}, /*hintPosition=*/50);
    registerPersonalInfoViews(contributions, services.clock);
    const QPointer<RemindersProvider> weak(provider.get());

    // Capturing by reference is sound because this helper is only called before the function
    // returns; what a command keeps, such as `weak`, is copied or moved into it.
    const auto change = [&](const char* id, ChangeReminderCommand::Texts texts,
                            ChangeReminderCommand::Change apply) {
        commands.registerCommand(std::make_shared<ChangeReminderCommand>(
            CommandID(QString::fromLatin1(id)), std::move(texts), std::move(apply), weak));
    };
    change("orv.reminders.add",
           {u"Add Reminder"_s, u"Create a reminder with optional due date"_s,
            u"Couldn't add the reminder"_s},
           [service](const Argument& argument) {
               const auto* add = commandArgument<AddReminderInvocation>(argument);
               // Without an argument of this type the pointer is null, and the change counts as
               // not saved without the service being called.
               return add ? service->add(add->title, add->dueDate) : ReminderChange::notSaved();
           });
    change("orv.reminders.complete",
           {u"Mark Reminder Complete"_s, std::nullopt, u"Couldn't complete the reminder"_s},
           [service](const Argument& argument) {
               const auto* identifier = commandArgument<QString>(argument);
               return identifier ? service->complete(*identifier) : ReminderChange::notSaved();
           });
    change("orv.reminders.delete",
           {u"Delete Reminder"_s, std::nullopt, u"Couldn't delete the reminder"_s},
           [service](const Argument& argument) {
               const auto* identifier = commandArgument<QString>(argument);
               // `&&` keeps a null identifier from being dereferenced. Removing answers a bool,
               // unlike adding and completing, so no reason from the service passes through here.
               return savedIf(identifier && service->remove(*identifier));
           });
    // Copying leaves the store as it is, so this is no `ChangeReminderCommand` and is given no
    // provider to refresh.
    commands.registerCommand(std::make_shared<CopyTextCommand>(
        "orv.reminders.copyTitle", u"Copy Reminder Title"_s, CopyTextCommand::Argument::Text,
        CopyTextCommand::Listing::Unlisted, services.clipboard));
    change("orv.reminders.setDueDate",
           {u"Set Reminder Due Date"_s, std::nullopt, u"Couldn't change the due date"_s},
           [service](const Argument& argument) {
               const auto* due = commandArgument<ReminderDueDateInvocation>(argument);
               // An empty `dueDate` is passed on as it stands: the rows' "Clear Due Date" runs
               // this same command with none.
               return savedIf(due && service->setDueDate(due->identifier, due->dueDate));
           });
    // Task applications open calendar files, which hold the reminders: the
    // desktop's calendar handler first, as the calendar's command opens it.
    commands.registerCommand(std::make_shared<OpenHandlerApplicationCommand>(
        remindersOpenApplication,
        OpenHandlerApplicationCommand::Texts{
            u"Open Tasks"_s, std::nullopt, {u"text/calendar"_s, u"text/x-vtodo"_s}, u"tasks"_s},
        lcRemindersLauncher(), services.defaultApplications, services.launcher, services.eventTime,
        OpenHandlerApplicationCommand::Listing::WhileAHandlerIsInstalled));
    // Two steps are handed over: the request, which holds the service, and a refresh that does
    // nothing once the provider is gone. The search it schedules asks `hasAccess` anew, so the
    // listing follows the user's answer.
    commands.registerCommand(std::make_shared<RequestAccessCommand>(
        "orv.reminders.requestAccess", u"Grant Reminders Access"_s,
        [service] { return requestAccess(service); },
        [weak] {
            if (weak)
                weak->scheduleSearch();
        }));
    return provider;
}

} // namespace Orv
