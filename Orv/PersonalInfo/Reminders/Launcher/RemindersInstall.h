// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Core/Formatting/DateFormatter.h"

#include <memory>

namespace Orv {

class ApplicationLauncher;
class Clipboard;
class Clock;
class CommandRegistry;
class ContributionRegistry;
class DefaultApplications;
class ReminderStore;
class RemindersProvider;
class UserEventTime;

/// The command that starts the desktop's task application, listed only while
/// one is installed (`OpenHandlerApplicationCommand::lookForHandler`).
inline constexpr char remindersOpenApplication[] = "orv.reminders.openApp";

/// What the reminders in the launcher work with; every reference must
/// outlive the provider and commands `installReminders` makes.
struct RemindersServices {
    /// The reminders; its access request asks the user.
    ReminderStore& store;
    /// Dates read from typed text, the due-date presets and the listing's
    /// time limit.
    Clock& clock;
    /// Where "Copy Title" writes.
    Clipboard& clipboard;
    /// Opens the tasks application.
    ApplicationLauncher& launcher;
    /// Finds the tasks application (the handler of `text/calendar`, else of
    /// `text/x-vtodo`).
    const DefaultApplications& defaultApplications;
    /// The time of the user's last key press, so what opens may take the focus.
    const UserEventTime& eventTime;
    /// Words the rows' dates.
    const DateFormatter& dates = DateFormatter::styles();
};

/// Registers the reminders provider (tier 4, the Extensions switch
/// "Reminders", the hint "reminders + Tab", the panel's search model once it
/// exists), its eight commands and the rows' services for the panel's
/// engine; answers the provider. Main thread.
std::shared_ptr<RemindersProvider> installReminders(ContributionRegistry& contributions,
                                                    CommandRegistry& commands,
                                                    RemindersServices services);

} // namespace Orv
