// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace Orv {

class AppWindows;
class CommandRegistry;
class ContributionRegistry;
class PermissionService;
class Screens;

/// What the window layout commands act through; every reference must
/// outlive the registries.
struct WindowServices {
    /// The frontmost application, its focused window, frame requests.
    AppWindows& appWindows;
    /// The screens the frames are built on.
    Screens& screens;
    /// Re-probed (and a line logged) when a command cannot act.
    PermissionService& permissions;
};

/// Installs the window layout commands: registers a `WindowsProvider` with
/// `contributions`, then the fifteen commands of `windowCommandTable` with
/// `commands`, in table order. Each acts on the focused window of the
/// frontmost application other than Orv (Orv's panel holds the keyboard
/// while a command runs, without being frontmost); when it cannot (no such
/// application or window, no screen, a position or size refused) it calls
/// `PermissionService::openSettings` for the accessibility permission. A
/// window that moved but refused its size stays moved. Main thread, while
/// the application starts.
void registerWindowCommands(ContributionRegistry& contributions, CommandRegistry& commands,
                            WindowServices services);

} // namespace Orv
