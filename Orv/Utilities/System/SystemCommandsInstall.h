// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace Orv {

class CommandRegistry;
class ContributionRegistry;
class SystemControl;

/// Installs the system commands: registers a `SystemProvider` with
/// `contributions`, then the ten `SystemCommand`s with `commands`, in this
/// order: sleep, restart, shutdown, lockScreen, logOut, emptyTrash,
/// toggleDarkMode, toggleHiddenFiles, ejectAll, quitAllApps (ids
/// "orv.system.<name>"). The commands act through `control`, which must live
/// as long as the registries; the lock row and command name the desktop's
/// own lock keys once `control` has read them. Main thread, while the
/// application starts.
void installSystemCommands(ContributionRegistry& contributions, CommandRegistry& commands,
                           SystemControl& control);

} // namespace Orv
