// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/Processes/RunningAppsQuittableApplications.h"

#include "Platform/RunningApps.h"

namespace Orv {

RunningAppsQuittableApplications::RunningAppsQuittableApplications(RunningApps& apps)
    : m_apps(apps) {}

QList<QuittableApplications::Application> RunningAppsQuittableApplications::applications() const {
    QList<Application> applications;
    for (const RunningApp& app : m_apps.runningApps())
        applications.append({app.pid, true});
    return applications;
}

void RunningAppsQuittableApplications::quitPolitely(const Application& application) {
    // The snapshot carries the start time the re-check needs; a bare pid
    // could name a process that replaced the listed one.
    for (const RunningApp& app : m_apps.runningApps()) {
        if (app.pid == application.pid) {
            m_apps.closeWindows(app.identity());
            return;
        }
    }
}

} // namespace Orv
