// SPDX-License-Identifier: GPL-3.0-or-later
#include "Utilities/Apps/LaunchInstalledAppCommand.h"

#include "Platform/ApplicationLauncher.h"
#include "Platform/Freedesktop/DesktopEntryParser.h"
#include "Platform/Freedesktop/DesktopLaunchCommand.h"
#include "Platform/Freedesktop/DesktopLocale.h"
#include "Platform/Freedesktop/ExecutableSearch.h"
#include "Platform/UserEventTime.h"
#include "Utilities/UtilitiesLogging.h"

#include <QFileInfo>
#include <QUrl>

namespace Orv {

namespace {

// What the user knows the application as: the entry's name, else its file's.
QString applicationName(const QString& path) {
    const std::optional<DesktopEntry> entry =
        DesktopEntryParser::readFile(path, DesktopLocale::fromEnvironment());
    if (entry && !entry->name.isEmpty())
        return entry->name;
    return QFileInfo(path).completeBaseName();
}

QString couldNotOpen(const QString& path) {
    return u"Couldn't open " + applicationName(path);
}

// The program the entry at `path` starts, when it is not installed; none
// when it is, or when the entry does not say.
std::optional<QString> missingProgram(const QString& path) {
    const std::optional<DesktopEntry> entry =
        DesktopEntryParser::readFile(path, DesktopLocale::fromEnvironment());
    if (!entry)
        return std::nullopt;
    const std::optional<DesktopLaunchCommand> command = desktopLaunchCommand(*entry, path);
    if (!command || ExecutableSearch::fromEnvironment().find(command->program))
        return std::nullopt;
    return command->program;
}

} // namespace

LaunchInstalledAppCommand::LaunchInstalledAppCommand(ApplicationLauncher& launcher,
                                                     const UserEventTime& eventTime)
    : Command(CommandID("orv.apps.launchInstalled"))
    , m_launcher(launcher)
    , m_eventTime(eventTime) {}

QCoro::Task<> LaunchInstalledAppCommand::perform(std::optional<AnyCommandArgument> argument) {
    QCoro::Task<std::optional<QString>> running = performReportingFailure(std::move(argument));
    co_await running;
}

QCoro::Task<std::optional<QString>>
LaunchInstalledAppCommand::performReportingFailure(std::optional<AnyCommandArgument> argument) {
    const auto* url = commandArgument<QUrl>(argument);
    if (!url)
        co_return std::nullopt;
    const QString path = url->toLocalFile();
    if (path.isEmpty() || !QFileInfo::exists(path)) {
        qCWarning(lcApps).noquote()
            << u"orv: launch failed, desktop entry does not exist at " + path;
        co_return couldNotOpen(path);
    }
    // The launcher is the application's and outlives the command. A start
    // answers as soon as the program runs; the panel hides after it.
    ApplicationLauncher& launcher = m_launcher;
    QCoro::Task<std::optional<QString>> starting =
        launcher.openApplication(path, m_eventTime.lastUserEventTime());
    const std::optional<QString> error = co_await starting;
    if (!error)
        co_return std::nullopt;
    // The desktop's opener would start the same program: asking it only
    // keeps the user waiting (and an opener that claims success silences
    // the failure).
    if (const std::optional<QString> missing = missingProgram(path)) {
        qCWarning(lcApps).noquote() << u"orv: starting the application failed for " + path + u": " +
                                           *error + u". Its program " + *missing +
                                           u" is not installed.";
        co_return couldNotOpen(path);
    }
    qCWarning(lcApps).noquote() << u"orv: starting the application failed for " + path + u": " +
                                       *error + u". Falling back to the desktop's opener (gio).";
    QCoro::Task<bool> opening = launcher.openFile(path);
    if (co_await opening)
        co_return std::nullopt;
    qCWarning(lcApps).noquote() << u"orv: the desktop's opener (gio) failed too for " + path;
    co_return couldNotOpen(path);
}

} // namespace Orv
