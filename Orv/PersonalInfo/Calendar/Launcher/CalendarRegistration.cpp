// SPDX-License-Identifier: GPL-3.0-or-later
#include "PersonalInfo/Calendar/Launcher/CalendarRegistration.h"

#include "Core/Commands/CommandRegistry.h"
#include "Core/Search/ContributionRegistry.h"
#include "PersonalInfo/Calendar/Launcher/CalendarNoopCommand.h"
#include "PersonalInfo/Calendar/Launcher/CalendarProvider.h"
#include "PersonalInfo/Calendar/Launcher/CopyCalendarTextCommand.h"
#include "PersonalInfo/Calendar/Launcher/EventResult.h"
#include "PersonalInfo/Calendar/Launcher/LoadMoreEventsCommand.h"
#include "PersonalInfo/Calendar/Launcher/OpenCalendarAppCommand.h"
#include "PersonalInfo/Calendar/Launcher/OpenMeetingURLCommand.h"
#include "PersonalInfo/Calendar/Launcher/RequestCalendarAccessCommand.h"

using namespace Qt::StringLiterals;

namespace Orv {

// Builds the calendar provider, registers it with the renderer for event rows, then registers the
// commands that rows call by id, and hands the provider back. The provider is made first because
// the access and load-more commands are constructed with a pointer to it. The services arrive by
// value, but all except the permission function are references to the caller's objects, which the
// provider and commands go on using after this call.
std::shared_ptr<CalendarProvider> registerCalendar(ContributionRegistry& contributions,
                                                   CommandRegistry& commands,
                                                   CalendarServices services) {
    auto provider = std::make_shared<CalendarProvider>(services.store, services.clock);
    contributions.registerProvider(provider);
    // `EventResult` supplies both the key and the component's location, so a change to either is
    // made there and is picked up here.
    contributions.registerRenderer(QString(EventResult::rowRendererKey),
                                   QUrl(QString(EventResult::rowComponent)));

    using Copy = CopyCalendarTextCommand;
    commands.registerCommand(
        std::make_shared<OpenMeetingURLCommand>(services.launcher, services.eventTime));
    commands.registerCommand(std::make_shared<OpenCalendarAppCommand>(
        services.defaultApplications, services.launcher, services.eventTime));
    // The same class is registered three times and told apart by id. `Copy::Argument` states what
    // the rows must pass: a QUrl for the link, a QString for the title and the details.
    commands.registerCommand(std::make_shared<Copy>("orv.calendar.copyMeetingLink",
                                                    u"Copy Meeting Link"_s, Copy::Argument::Url,
                                                    services.clipboard));
    commands.registerCommand(std::make_shared<Copy>("orv.calendar.copyEventTitle",
                                                    u"Copy Event Title"_s, Copy::Argument::Text,
                                                    services.clipboard));
    commands.registerCommand(std::make_shared<Copy>("orv.calendar.copyEventDetails",
                                                    u"Copy Event Details"_s, Copy::Argument::Text,
                                                    services.clipboard));
    // The permission function is moved out of `services`, which works because no later line reads
    // it. `provider.get()` hands over a plain pointer, so ownership stays with the holders of the
    // `shared_ptr`.
    commands.registerCommand(std::make_shared<RequestCalendarAccessCommand>(
        provider.get(), std::move(services.requestPermission)));
    commands.registerCommand(std::make_shared<LoadMoreEventsCommand>(provider.get()));
    // The mode entry row names this command's id as its primary invocation, so the id is
    // registered although performing it does nothing.
    commands.registerCommand(std::make_shared<CalendarNoopCommand>());
    return provider;
}

} // namespace Orv
