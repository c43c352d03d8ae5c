// SPDX-License-Identifier: GPL-3.0-or-later
#include "PersonalInfo/Calendar/Launcher/LoadMoreEventsCommand.h"

#include "PersonalInfo/Calendar/Launcher/CalendarProvider.h"

using namespace Qt::StringLiterals;

namespace Orv {

// Passes a requested number of days on to the calendar provider, doing nothing when the argument
// yields no int or the provider is gone.
LoadMoreEventsCommand::LoadMoreEventsCommand(CalendarProvider* provider)
    : Command("orv.calendar.loadMore")
    , m_provider(provider) {}

QString LoadMoreEventsCommand::title() const {
    return u"Load More Events"_s;
}

QCoro::Task<> LoadMoreEventsCommand::perform(std::optional<AnyCommandArgument> argument) {
    if (const int* days = commandArgument<int>(argument); days && m_provider)
        m_provider->loadMore(*days);
    // Nothing is awaited here, so this statement is what makes the function a coroutine.
    co_return;
}

} // namespace Orv
