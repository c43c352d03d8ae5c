// SPDX-License-Identifier: GPL-3.0-or-later
#include "PersonalInfo/Calendar/Launcher/CalendarNoopCommand.h"

namespace Orv {

// Gives "orv.calendar.noop" a command that finishes at once, whatever argument it is handed.
CalendarNoopCommand::CalendarNoopCommand()
    : Command("orv.calendar.noop") {}

QCoro::Task<> CalendarNoopCommand::perform(std::optional<AnyCommandArgument>) {
    co_return;
}

} // namespace Orv
