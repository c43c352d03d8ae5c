// SPDX-License-Identifier: GPL-3.0-or-later
#include "PersonalInfo/Calendar/Launcher/OpenMeetingURLCommand.h"

#include "PersonalInfo/PersonalInfoLogging.h"
#include "Platform/ApplicationLauncher.h"
#include "Platform/UserEventTime.h"

#include <QUrl>

using namespace Qt::StringLiterals;

namespace Orv {

// Opens a meeting link after checking its scheme, and can report a failure as text for the user.
// Both entry points share one path: `performReportingFailure` does the work, and `perform` awaits
// it and drops the text.
OpenMeetingURLCommand::OpenMeetingURLCommand(ApplicationLauncher& launcher,
                                             const UserEventTime& eventTime)
    : Command("orv.calendar.openURL")
    , m_launcher(launcher)
    , m_eventTime(eventTime) {}

QString OpenMeetingURLCommand::title() const {
    return u"Open Meeting Link"_s;
}

QCoro::Task<> OpenMeetingURLCommand::perform(std::optional<AnyCommandArgument> argument) {
    QCoro::Task<std::optional<QString>> running = performReportingFailure(std::move(argument));
    co_await running;
}

QCoro::Task<std::optional<QString>>
OpenMeetingURLCommand::performReportingFailure(std::optional<AnyCommandArgument> argument) {
    const QUrl* url = commandArgument<QUrl>(argument);
    // No value means "nothing to report", so a call without a QUrl ends silently and is not shown
    // as a failure.
    if (!url)
        co_return std::nullopt;
    const QString couldNotOpen = u"Couldn't open the meeting link"_s;
    const QString scheme = url->scheme().toLower();
    // This check comes before the launcher is touched, so a "file:" link, for example, never
    // reaches the desktop's opener. The log line leaves the link out.
    if (scheme != "http"_L1 && scheme != "https"_L1) {
        qCWarning(lcCalendarLauncher).noquote()
            << u"orv: a meeting link that is not http or https is not opened"_s;
        co_return couldNotOpen;
    }
    // Copied: the registry may replace this command while it waits.
    ApplicationLauncher& launcher = m_launcher;
    QCoro::Task<std::optional<QString>> opening = launcher.openUrlOrSay(
        *url, m_eventTime.lastUserEventTime(), couldNotOpen, lcCalendarLauncher(),
        u"orv: the desktop's opener did not open the meeting link"_s);
    // Empty when the link opened, otherwise the text to show.
    std::optional<QString> failure = co_await std::move(opening);
    co_return failure;
}

} // namespace Orv
