// SPDX-License-Identifier: GPL-3.0-or-later
#include "PersonalInfo/Calendar/Launcher/CalendarInstall.h"

#include "Core/Commands/CommandRegistry.h"
#include "Core/Search/ContributionRegistry.h"
#include "PersonalInfo/Calendar/Launcher/CalendarProvider.h"
#include "PersonalInfo/Calendar/Launcher/EventResult.h"
#include "PersonalInfo/Calendar/Launcher/LoadMoreEventsCommand.h"
#include "PersonalInfo/Calendar/Launcher/OpenMeetingURLCommand.h"
#include "PersonalInfo/Launcher/CopyTextCommand.h"
#include "PersonalInfo/Launcher/OpenHandlerApplicationCommand.h"
#include "PersonalInfo/Launcher/PersonalInfoRegistration.h"
#include "PersonalInfo/Launcher/RequestAccessCommand.h"
#include "PersonalInfo/PersonalInfoLogging.h"

#include <QPointer>

using namespace Qt::StringLiterals;

namespace Orv {

// Builds the calendar provider, puts it and its row renderers into the contribution registry, then
// registers the commands that rows refer to by id. The provider has to exist first, since the
// access and load-more commands act on it. Rows and commands are joined only by the id strings, so
// an id changed here must change in the rows that invoke it too.
std::shared_ptr<CalendarProvider> installCalendar(ContributionRegistry& contributions,
                                                  CommandRegistry& commands,
                                                  CalendarServices services) {
    // `services` is this function's own copy and ends with the call, but the references in it are
    // bound to the caller's objects, so the provider may keep them.
    auto provider =
        std::make_shared<CalendarProvider>(services.store, services.clock, services.dates);
    registerPersonalInfoProvider(
        contributions, provider,
        {u"Calendar"_s, u"Agenda and join-meeting"_s, u"calendar"_s, /*position=*/30},
        {u"calendar"_s, u"calendar + Tab"_s}, /*hintPosition=*/10);
    registerPersonalInfoViews(contributions, services.clock);
    // Key and component both come from `EventResult`, so the row type and its registration cannot
    // drift apart.
    contributions.registerRenderer(QString(EventResult::rowRendererKey),
                                   QUrl(QString(EventResult::rowComponent)));

    using Copy = CopyTextCommand;
    commands.registerCommand(
        std::make_shared<OpenMeetingURLCommand>(services.launcher, services.eventTime));
    // The application is found through its handling of `text/calendar`, so no particular calendar
    // program is named here.
    commands.registerCommand(std::make_shared<OpenHandlerApplicationCommand>(
        "orv.calendar.openApp",
        OpenHandlerApplicationCommand::Texts{u"Open Calendar"_s,
                                             u"Jump into Calendar focused on today"_s,
                                             {u"text/calendar"_s},
                                             u"calendars"_s},
        lcCalendarLauncher(), services.defaultApplications, services.launcher, services.eventTime));
    // One command class serves three ids. The argument kind must fit what the rows pass under each
    // id: a QUrl for the link, a QString for the title and the details.
    commands.registerCommand(std::make_shared<Copy>("orv.calendar.copyMeetingLink",
                                                    u"Copy Meeting Link"_s, Copy::Argument::Url,
                                                    Copy::Listing::Unlisted, services.clipboard));
    commands.registerCommand(std::make_shared<Copy>("orv.calendar.copyEventTitle",
                                                    u"Copy Event Title"_s, Copy::Argument::Text,
                                                    Copy::Listing::Unlisted, services.clipboard));
    commands.registerCommand(std::make_shared<Copy>("orv.calendar.copyEventDetails",
                                                    u"Copy Event Details"_s, Copy::Argument::Text,
                                                    Copy::Listing::Unlisted, services.clipboard));
    // The store looks again once the user has answered, and the rows are
    // rebuilt.
    commands.registerCommand(std::make_shared<RequestAccessCommand>(
        "orv.calendar.requestAccess", u"Grant Calendar Access"_s,
        std::move(services.requestPermission), [weak = QPointer(provider.get())] {
            // The callback holds a `QPointer`, which does not keep the provider alive and turns
            // null when it is destroyed. An answer that arrives after that does nothing; a
            // captured `shared_ptr` would tie the provider's life to the command's.
            if (weak)
                weak->applicationBecameActive();
        }));
    commands.registerCommand(std::make_shared<LoadMoreEventsCommand>(provider.get()));
    return provider;
}

} // namespace Orv
