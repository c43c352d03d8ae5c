// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "PersonalInfo/Calendar/Launcher/CalendarServices.h"

#include <memory>

namespace Orv {

class CalendarProvider;
class CommandRegistry;
class ContributionRegistry;

/// Installs the calendar into the launcher: the "orv.calendar" provider into
/// `contributions`, then its eight commands into `commands` (open a meeting
/// link, open the calendar application, copy a link, a title or details,
/// request access, load more, and the no-op of the mode entry row),
/// replacing any of the same ids. Answers the provider, which the caller
/// hands the search model once the panel exists. Main thread.
std::shared_ptr<CalendarProvider> registerCalendar(ContributionRegistry& contributions,
                                                   CommandRegistry& commands,
                                                   CalendarServices services);

} // namespace Orv
