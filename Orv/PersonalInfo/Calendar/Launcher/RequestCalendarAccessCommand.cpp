// SPDX-License-Identifier: GPL-3.0-or-later
#include "PersonalInfo/Calendar/Launcher/RequestCalendarAccessCommand.h"

#include "PersonalInfo/Calendar/Launcher/CalendarProvider.h"

using namespace Qt::StringLiterals;

namespace Orv {

// Runs the permission request it was given, then tells the calendar provider to look again.
RequestCalendarAccessCommand::RequestCalendarAccessCommand(CalendarProvider* provider,
                                                           Request requestPermission)
    : Command("orv.calendar.requestAccess")
    , m_provider(provider)
    , m_requestPermission(std::move(requestPermission)) {}

QString RequestCalendarAccessCommand::title() const {
    return u"Grant Calendar Access"_s;
}

QCoro::Task<> RequestCalendarAccessCommand::perform(std::optional<AnyCommandArgument>) {
    // This weak copy outlives the command and turns null if the provider is destroyed during the
    // wait.
    const QPointer<CalendarProvider> provider = m_provider;
    // A copy: the registry may replace this command while the request waits.
    const Request request = m_requestPermission;
    // Calling an empty `std::function` would throw. The returned status is not used: the provider
    // is told whatever the answer.
    if (request)
        co_await request();
    if (provider)
        provider->applicationBecameActive();
}

} // namespace Orv
