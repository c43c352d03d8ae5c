// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Core/Commands/Command.h"

namespace Orv {

class ApplicationLauncher;
class UserEventTime;

/// "orv.apps.launchInstalled": starts the application whose `.desktop`
/// file's URL (a QUrl) it is handed, with the time of the user's last key
/// press, and does not wait for it. A missing file is logged; a start that
/// fails is logged and handed to the desktop's opener. Main thread.
class LaunchInstalledAppCommand final : public Command {
public:
    /// Starts through `launcher`, timed by `eventTime`; both must outlive it.
    LaunchInstalledAppCommand(ApplicationLauncher& launcher, const UserEventTime& eventTime);

    QCoro::Task<> perform(std::optional<AnyCommandArgument> argument) override;

private:
    static QCoro::Task<> launch(ApplicationLauncher& launcher, QString path, quint32 timestamp);

    ApplicationLauncher& m_launcher;
    const UserEventTime& m_eventTime;
};

} // namespace Orv
