// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace Orv {

class AppCacheService;
class AppWindows;
class ApplicationLauncher;
class Clock;
class CommandRegistry;
class ContributionRegistry;
class RunningApps;
class UserEventTime;

/// What the application search acts on; the application's services, which
/// outlive everything `installApps` installs.
struct AppSearchServices {
    /// The index of installed applications.
    AppCacheService& cache;
    /// The running applications, listed and activated.
    RunningApps& apps;
    /// Tells when an activated application has come to the front.
    AppWindows& windows;
    /// Starts installed applications.
    ApplicationLauncher& launcher;
    /// The time of the user's last key press, for focus.
    const UserEventTime& eventTime;
    /// Dates the rows' "Used …" texts, and bounds the wait for an activation.
    Clock& clock;
};

/// Installs the application search: the "orv.apps.search" provider into
/// `contributions`, then "orv.apps.activateRunning" and
/// "orv.apps.launchInstalled" into `commands`. No row renderer. Main thread.
void installApps(ContributionRegistry& contributions, CommandRegistry& commands,
                 const AppSearchServices& services);

} // namespace Orv
