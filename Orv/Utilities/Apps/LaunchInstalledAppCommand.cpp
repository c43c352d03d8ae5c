// SPDX-License-Identifier: GPL-3.0-or-later
#include "Utilities/Apps/LaunchInstalledAppCommand.h"

#include "Platform/ApplicationLauncher.h"
#include "Platform/Freedesktop/DesktopEntryParser.h"
#include "Platform/Freedesktop/DesktopLocale.h"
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
        qCWarning(lcApps).noquote() << u"orv: launch failed, app bundle does not exist at " + path;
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
    qCWarning(lcApps).noquote() << u"orv: openApplication failed for " + path + u": " + *error +
                                       u". Falling back to NSWorkspace.open.";
    QCoro::Task<bool> opening = launcher.openFile(path);
    if (co_await opening)
        co_return std::nullopt;
    qCWarning(lcApps).noquote() << u"orv: NSWorkspace.open fallback failed for " + path;
    co_return couldNotOpen(path);
}

} // namespace Orv
