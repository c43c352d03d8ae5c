// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace Orv {

class AppCacheService;
class ApplicationLauncher;
class Clock;
class CommandRegistry;
class ContributionRegistry;
class RunningApps;
class UserEventTime;

/// What the application search acts on; the application's services, which
/// outlive everything `registerAppSearch` installs.
struct AppSearchServices {
    /// The index of installed applications.
    AppCacheService& cache;
    /// The running applications, listed and activated.
    RunningApps& apps;
    /// Starts installed applications.
    ApplicationLauncher& launcher;
    /// The time of the user's last key press, for focus.
    const UserEventTime& eventTime;
    /// Dates the rows' "Used …" texts.
    const Clock& clock;
};

/// Installs the application search: the "orv.apps.search" provider into
/// `contributions`, then "orv.apps.activateRunning" and
/// "orv.apps.launchInstalled" into `commands`. No row renderer. Main thread.
void registerAppSearch(ContributionRegistry& contributions, CommandRegistry& commands,
                       const AppSearchServices& services);

} // namespace Orv
