// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Core/Launcher/FeatureHandle.h"
#include "Platform/Permission.h"
#include "Platform/PermissionStatus.h"

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>

namespace Orv {

class ApplicationLauncher;
class CalendarProvider;
class CalendarStore;
class Clipboard;
class Clock;
class CommandRegistry;
class ContactStore;
class ContributionRegistry;
class DefaultApplications;
class OpenHandlerApplicationCommand;
class ReminderStore;
class UserEventTime;

/// The calendar, reminders and contacts as installed: owns the reminders'
/// store for the whole run, and has the calendar looked at afresh whenever
/// Orv becomes active (and, the first time, the task application looked
/// for). Main thread only.
class PersonalInfoFeature final : public FeatureHandle {
public:
    /// Asks the user for access to the data of `permission` and answers the
    /// outcome.
    using AccessRequest = std::function<QCoro::Task<PermissionStatus>(Permission permission)>;
    /// Makes the reminders' store, whose access request asks through the
    /// callable it is handed.
    using ReminderStoreMaker = std::function<std::unique_ptr<ReminderStore>(
        std::function<QCoro::Task<PermissionStatus>()> requestPermission)>;

    /// What the three are made over; every reference must outlive the
    /// feature and the registries it is installed into.
    struct Services {
        CalendarStore& calendars;
        ContactStore& contacts;
        ReminderStoreMaker makeReminderStore;
        AccessRequest requestAccess;
        Clock& clock;
        /// Where the copy commands write.
        Clipboard& clipboard;
        /// Opens links and the applications of the three.
        ApplicationLauncher& launcher;
        /// Finds those applications.
        const DefaultApplications& defaultApplications;
        /// The time of the user's last key press, so what opens may take the
        /// focus.
        const UserEventTime& eventTime;
    };

    /// Installs, in this order, the calendar (`installCalendar`), the
    /// reminders over the store it makes (`installReminders`) and the
    /// contacts (`installContacts`), each asking for its own access.
    static std::unique_ptr<PersonalInfoFeature>
    install(ContributionRegistry& contributions, CommandRegistry& commands, Services services);
    ~PersonalInfoFeature() override;

    /// Calendars edited meanwhile show at once; the first time, the
    /// desktop's task application is looked for.
    void applicationBecameActive() override;

private:
    PersonalInfoFeature() = default;

    std::shared_ptr<CalendarProvider> m_calendar;
    std::unique_ptr<ReminderStore> m_reminders;
    /// Looked for at the first activation, then dropped.
    std::weak_ptr<OpenHandlerApplicationCommand> m_tasksApplication;
};

} // namespace Orv
