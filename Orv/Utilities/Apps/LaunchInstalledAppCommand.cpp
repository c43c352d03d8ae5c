// SPDX-License-Identifier: GPL-3.0-or-later
#include "Utilities/Apps/LaunchInstalledAppCommand.h"

#include "Platform/ApplicationLauncher.h"
#include "Platform/UserEventTime.h"
#include "Utilities/UtilitiesLogging.h"

#include <QFileInfo>
#include <QUrl>

namespace Orv {

LaunchInstalledAppCommand::LaunchInstalledAppCommand(ApplicationLauncher& launcher,
                                                     const UserEventTime& eventTime)
    : Command(CommandID("orv.apps.launchInstalled"))
    , m_launcher(launcher)
    , m_eventTime(eventTime) {}

QCoro::Task<> LaunchInstalledAppCommand::perform(std::optional<AnyCommandArgument> argument) {
    const auto* url = commandArgument<QUrl>(argument);
    if (!url)
        co_return;
    const QString path = url->toLocalFile();
    if (path.isEmpty() || !QFileInfo::exists(path)) {
        qCWarning(lcApps).noquote() << u"orv: launch failed, app bundle does not exist at " + path;
        co_return;
    }
    // Not awaited: the panel hides while the application starts. The
    // launcher is the application's and outlives the task.
    launch(m_launcher, path, m_eventTime.lastUserEventTime());
}

QCoro::Task<> LaunchInstalledAppCommand::launch(ApplicationLauncher& launcher, QString path,
                                                quint32 timestamp) {
    const std::optional<QString> error = co_await launcher.openApplication(path, timestamp);
    if (!error)
        co_return;
    qCWarning(lcApps).noquote() << u"orv: openApplication failed for " + path + u": " + *error +
                                       u". Falling back to NSWorkspace.open.";
    if (!co_await launcher.openFile(path))
        qCWarning(lcApps).noquote() << u"orv: NSWorkspace.open fallback failed for " + path;
}

} // namespace Orv
