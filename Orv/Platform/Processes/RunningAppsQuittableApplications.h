// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/QuittableApplications.h"

namespace Orv {

class RunningApps;

/// "Quit all" over the running-applications layer: every listed application
/// is a regular one, and quitting one politely closes its windows through that
/// layer's re-check of the process. Main thread only.
class RunningAppsQuittableApplications final : public QuittableApplications {
public:
    /// `apps` must outlive this object.
    explicit RunningAppsQuittableApplications(RunningApps& apps);

    /// The listed applications, each marked regular.
    QList<Application> applications() const override;

    /// Closes the windows of the listed process with `application`'s pid; a pid
    /// that is no longer listed is left alone.
    void quitPolitely(const Application& application) override;

private:
    RunningApps& m_apps;
};

} // namespace Orv
