// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Core/Launcher/FeatureHandle.h"
#include "Utilities/Apps/AppIndexSources.h"

#include <memory>

namespace Orv {

class AppCacheService;
class AppWindows;
class ApplicationLauncher;
class Clock;
class CommandRegistry;
class ContributionRegistry;
class RunningApps;
class UsageRecorder;
class UserEventTime;

/// The application search as installed: owns the index of installed
/// applications for the whole run. Main thread only.
class AppsFeature final : public FeatureHandle {
public:
    /// What the application search is made over; every reference must
    /// outlive the feature and the registries it is installed into.
    struct Services {
        /// Times the index's refreshes, dates the rows and bounds the wait
        /// for an activation.
        Clock& clock;
        /// Where the installed applications are read from.
        AppIndexSources sources;
        /// The launches the index orders its applications by.
        const UsageRecorder& usage;
        /// The running applications, listed and activated.
        RunningApps& apps;
        /// Tells when an activated application has come to the front.
        AppWindows& windows;
        /// Starts installed applications.
        ApplicationLauncher& launcher;
        /// The time of the user's last key press, for focus.
        const UserEventTime& eventTime;
    };

    /// Makes the index, following `usage`, starts its first refresh, then
    /// installs the search over it (`installApps`).
    static std::unique_ptr<AppsFeature> install(ContributionRegistry& contributions,
                                                CommandRegistry& commands, Services services);
    ~AppsFeature() override;

    /// The index of installed applications.
    AppCacheService& cache() const { return *m_cache; }

private:
    explicit AppsFeature(std::unique_ptr<AppCacheService> cache);

    std::unique_ptr<AppCacheService> m_cache;
};

} // namespace Orv
