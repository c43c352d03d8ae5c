// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "PersonalInfo/Calendar/Launcher/CalendarServices.h"

#include <memory>

namespace Orv {

class CalendarProvider;
class CommandRegistry;
class ContributionRegistry;

/// Installs the calendar into the launcher: the "orv.calendar" provider into
/// `contributions` (tier 4, the Extensions switch "Calendar", the hint
/// "calendar + Tab", the panel's search model once it exists, the rows'
/// services for the panel's engine), then its eight commands into
/// `commands` (open a meeting link, open the calendar application, copy a
/// link, a title or details, request access, load more, and the no-op of
/// the mode entry row), replacing any of the same ids. Answers the
/// provider. Main thread.
std::shared_ptr<CalendarProvider> installCalendar(ContributionRegistry& contributions,
                                                  CommandRegistry& commands,
                                                  CalendarServices services);

} // namespace Orv
