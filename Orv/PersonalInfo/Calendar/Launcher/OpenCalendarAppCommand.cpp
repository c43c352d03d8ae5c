// SPDX-License-Identifier: GPL-3.0-or-later
#include "PersonalInfo/Calendar/Launcher/OpenCalendarAppCommand.h"

#include "PersonalInfo/PersonalInfoLogging.h"
#include "Platform/ApplicationLauncher.h"
#include "Platform/DefaultApplications.h"
#include "Platform/UserEventTime.h"

using namespace Qt::StringLiterals;

namespace Orv {

// Looks up the desktop's handler for calendar files and starts it, in two awaited steps. Either
// step can fail, and a failure is only logged, not returned to the caller.
OpenCalendarAppCommand::OpenCalendarAppCommand(const DefaultApplications& defaultApplications,
                                               ApplicationLauncher& launcher,
                                               const UserEventTime& eventTime)
    : Command("orv.calendar.openApp")
    , m_defaultApplications(defaultApplications)
    , m_launcher(launcher)
    , m_eventTime(eventTime) {}

QString OpenCalendarAppCommand::title() const {
    return u"Open Calendar.app"_s;
}

std::optional<QString> OpenCalendarAppCommand::subtitle() const {
    return u"Jump into Calendar focused on today"_s;
}

QCoro::Task<> OpenCalendarAppCommand::perform(std::optional<AnyCommandArgument>) {
    // Both references are taken before the first wait. They live in the coroutine's frame, so the
    // code after it needs no member of a command that may have been replaced meanwhile.
    ApplicationLauncher& launcher = m_launcher;
    const UserEventTime& eventTime = m_eventTime;
    const std::optional<QString> desktopFile =
        co_await m_defaultApplications.desktopFileFor(QString::fromLatin1(calendarMimeType));
    if (!desktopFile) {
        qCWarning(lcCalendarLauncher).noquote()
            << u"orv: no application opens calendars (text/calendar): nothing was opened"_s;
        co_return;
    }
    const QString path = *desktopFile;
    // The event time is read after the lookup, so it is the latest one at launch. A returned text
    // is the error; no value means success.
    if (const std::optional<QString> error =
            co_await launcher.openApplication(path, eventTime.lastUserEventTime())) {
        // `arg` with two values fills both places in one pass, so a "%2" inside the path is left
        // as it is.
        qCWarning(lcCalendarLauncher).noquote()
            << u"orv: the calendar application %1 did not start: %2"_s.arg(path, *error);
    }
}

} // namespace Orv
